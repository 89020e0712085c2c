#!/usr/bin/env bash
# Benchmarks Devozir Kestrova under Xvfb: for each driver and window size, the demo's frame rate over a
# fixed tour (bench/tour.sh) against the ceiling of the same driver and size drawing empty frames
# (kestrova_ceiling), the triangles drawn, the time from "Starten" to the first frame-rate caption and
# the peak resident memory; besides, the bake time and the archive's size. Prints a Markdown table.
# Usage: bench/run.sh [DRIVER:WIDTHxHEIGHT...]   (default: opengl, burnings and software at 800x600 and
# 1280x1024). Builds into build-bench/ (KESTROVA_BENCH_BUILD to change). KESTROVA_BENCH_STENCIL=off
# unticks the menu's "Stencil Buffer" box, so that the demo casts no shadows.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/setup.sh"
build=${KESTROVA_BENCH_BUILD:-$KESTROVA_ROOT/build-bench}
out="$build/bench"

if [ $# -gt 0 ]; then
	configs=("$@")
else
	configs=(opengl:800x600 opengl:1280x1024 burnings:800x600 burnings:1280x1024 software:800x600 software:1280x1024)
fi

cmake -S "$KESTROVA_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target kestrova kestrova_media kestrova_ceiling kestrova_bench_device -j2 >/dev/null
rm -rf "$out"
mkdir -p "$out"

bake_start=$EPOCHREALTIME
"$build/bin/kestrova_baker" "$out/Kestrova.zip"
bake_seconds=$(echo "$EPOCHREALTIME - $bake_start" | bc)
archive_bytes=$(stat -c %s "$build/bin/Kestrova.zip")
load=$(cut -d' ' -f1-3 /proc/loadavg)

kestrova_start_xvfb
trap kestrova_stop_xvfb EXIT

rows="$out/rows.txt"
: >"$rows"
for config in "${configs[@]}"; do
	driver=${config%%:*} size=${config#*:}
	echo "== $driver $size" >&2
	ceiling=$("$build/bin/kestrova_ceiling" "$driver" "$size" 10 2>/dev/null | tail -1)
	shim=()
	# Under Xvfb the menu offers no video mode (the window falls back to 800 x 600) and only OpenGL of
	# the three drivers; anything else is opened through the preloaded device shim.
	[ "$config" = opengl:800x600 ] || shim=(KESTROVA_BENCH_DEVICE="$config" KESTROVA_BENCH_SHIM="$build/bin/libkestrova_bench_device.so")
	if ! result=$(env "${shim[@]}" KESTROVA_BIN="$build/bin" KESTROVA_SHOTS="$out/${driver}_$size" \
		bash "$here/tour.sh"); then
		echo "the tour failed for $config; see $out/${driver}_$size" >&2
		exit 1
	fi
	echo "$config $ceiling" >>"$rows"
	echo "$result" | sed "s/^/$config /" >>"$rows"
done

echo
echo "Measured $(date -u +%Y-%m-%d) on $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs), $(nproc) cores," \
	"$(free -g | awk '/^Mem:/ { print $2 }') GiB; Xvfb, $(grep -h -m1 'llvmpipe' "$out"/*/tour/kestrova.log | head -1 | xargs);" \
	"load average before the run: $load."
echo
/usr/bin/python3 "$here/report.py" "$rows"
echo
echo "Bake: $(printf '%.1f' "$bake_seconds") s; archive: $(echo "scale=1; $archive_bytes / 1048576" | bc) MiB ($archive_bytes bytes)."
