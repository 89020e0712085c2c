#!/usr/bin/env bash
# Replays kept inputs (by default every damaged fixture) against Debian's own library: once through the
# engine's zip reader alone, to show what each does to the engine as the program links it, and once behind
# the archive's checks, where each must load as missing and the process end normally.
# Usage: replay.sh [FILE...]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out"
g++ -std=c++17 -O1 -g -I"$root/src/archive" -I"$root/src/common" -I"$root/src/sound" -I/usr/include/irrlicht \
	"$root/tests/fuzz/replay.cpp" "$root"/src/archive/*.cpp "$root/src/sound/SoundDecoder.cpp" -lIrrlicht -lzip \
	-lsndfile -o "$out/kestrova_replay" || exit 1
[ $# -gt 0 ] || set -- "$root"/tests/fixtures/archive-damaged/*
outcome() {
	timeout 20 "$out/kestrova_replay" "$@" >"$out/replay.out" 2>/dev/null
	local code=$?
	case $code in
		0) tail -n 1 "$out/replay.out" ;; # after the engine's banner
		124) echo "hang (20 s)" ;;
		134) echo "abort" ;;
		139) echo "segmentation fault" ;;
		*) echo "exit $code" ;;
	esac
}
status=0
for file in "$@"; do
	# The fixtures that pass the checks (scene/) are the scene's to do without, not the loaders'.
	[ -f "$file" ] || continue
	unchecked=$(outcome --unchecked "$file")
	checked=$(outcome "$file")
	printf '%-48s unchecked: %-20s checked: %s\n' "$(basename "$file")" "$unchecked" "$checked"
	[ "$checked" = missing ] || status=1
done
exit $status
