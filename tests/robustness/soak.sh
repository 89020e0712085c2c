#!/usr/bin/env bash
# The soak: the sanitizer build of the demo for a long run (default ten minutes) under seeded random keys
# and mouse moves, with the window losing and regaining the focus once a minute. It must not crash, must
# end with exit code 0 on ESC without a sanitizer report (leaks included), and its resident memory after
# the first minute may grow by less than 5 percent. Before that, ESC and the close box while "Laden..." is
# on screen must each end the program with exit code 0.
# Usage: soak.sh [SECONDS [SEED]]; KESTROVA_BIN as for damaged_archives.sh (default build-asan/bin).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/setup.sh"
export KESTROVA_BIN=${KESTROVA_BIN:-$KESTROVA_ROOT/build-asan/bin}
export KESTROVA_SHOTS=${KESTROVA_SHOTS:-$KESTROVA_ROOT/build-asan/soak}
export KESTROVA_SOAK_SECONDS=${1:-600} KESTROVA_SOAK_SEED=${2:-7}
kestrova_start_xvfb
trap kestrova_stop_xvfb EXIT
bash "$here/soak_run.sh"
