#!/usr/bin/env bash
# The damaged-archive matrix: every case of damage_archive.py (the archive missing, empty, truncated or no
# zip at all; each file in it missing, empty, cut in half or replaced by random bytes), each run through
# damaged_case.sh in an Xvfb of its own. An archive cut short still opens; one missing, empty or no zip
# is refused at start. Meant for a sanitizer build (-DKESTROVA_SANITIZE=ON).
# Usage: damaged_archives.sh [CASE...]   (no case: all of them)
# KESTROVA_BIN: folder of the program and its intact Kestrova.zip (default build-asan/bin);
# KESTROVA_SHOTS: where each case keeps its log and screenshots (default build-asan/damaged).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/setup.sh"
export KESTROVA_BIN=${KESTROVA_BIN:-$KESTROVA_ROOT/build-asan/bin}
shots=${KESTROVA_SHOTS:-$KESTROVA_ROOT/build-asan/damaged}
mkdir -p "$shots"

if [ $# -gt 0 ]; then
	cases=("$@")
else
	mapfile -t cases < <(/usr/bin/python3 "$here/damage_archive.py" --list "$KESTROVA_BIN/Kestrova.zip")
fi

kestrova_start_xvfb
trap kestrova_stop_xvfb EXIT

passed=0 failed=0
results="$shots/results.txt"
: >"$results"
for c in "${cases[@]}"; do
	start=$(date +%s)
	log="$shots/${c//[:\/]/_}.out"
	if KESTROVA_SHOTS="$shots/${c//[:\/]/_}" bash "$here/damaged_case.sh" "$c" >"$log" 2>&1; then
		result=pass passed=$((passed + 1))
	else
		result=FAIL failed=$((failed + 1))
	fi
	line=$(printf '%-28s %-4s %4ss  %s' "$c" "$result" "$(($(date +%s) - start))" \
		"$(grep -m1 -E '^FAIL' "$log" | cut -c1-160 || true)")
	echo "$line" | tee -a "$results"
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
