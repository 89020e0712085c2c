#!/usr/bin/env bash
# Fuzzes the archive's entries: builds the sanitized engine (build_engine.sh) and one libFuzzer target per
# entry format, seeds each from the baked archive (and the well-formed variants under tests/fixtures), and
# runs the targets one after another, each for the given time, at low priority. Not part of the tests.
# Usage: run.sh ARCHIVE SECONDS [TARGET...]
#   ARCHIVE  a baked Kestrova.zip
#   TARGET   3ds x ms3d bmp font tga jpg png (all by default)
# KESTROVA_ENGINE_SOURCES names the folder of unpacked Debian sources (see build_engine.sh). With
# KESTROVA_FUZZ_ENGINE=debian the targets link Debian's own library instead, uninstrumented: coverage then
# guides through the archive's checks only, and findings are the engine's crashes, hangs, leaks, oversized
# allocations and the overruns the sanitizer sees in the C library calls, as in the program as built.
# The build and the findings go to build-fuzz/ (findings in build-fuzz/artifacts/TARGET/, logs in
# build-fuzz/logs/).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
archive=$(realpath "${1:?usage: run.sh ARCHIVE SECONDS [TARGET...]}")
seconds=${2:?usage: run.sh ARCHIVE SECONDS [TARGET...]}
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(3ds x ms3d bmp font tga jpg png)
out="$root/build-fuzz"
engine="$out/engine"
mkdir -p "$out/logs"

if [ "${KESTROVA_FUZZ_ENGINE:-}" = debian ]; then
	out="$out/debian"
	engine_flags=(-I/usr/include/irrlicht)
	engine_libs=(-lIrrlicht -lpng -ljpeg)
	mkdir -p "$out/logs"
else
	"$root/tests/fuzz/build_engine.sh" "$engine" ${KESTROVA_ENGINE_SOURCES:-}
	engine_flags=(-I"$engine/include/irrlicht")
	engine_libs=("$engine/lib/libIrrlicht.a" -L"$engine/lib" -lpng -ljpeg)
fi

# target: the entry the program reads (its constant in kestrovaMedia.h), the loader call, the seeds' extension.
declare -A entry=([3ds]=CityMesh [x]=FigureMesh [ms3d]=CarBodyMesh [bmp]=SkyTop [font]=LoadingFont
	[tga]=CityMap [jpg]=MenuPicture [png]=FigureSkin)
declare -A load=([3ds]=ELOAD_MESH [x]=ELOAD_MESH [ms3d]=ELOAD_MESH [bmp]=ELOAD_TEXTURE [font]=ELOAD_FONT
	[tga]=ELOAD_TEXTURE [jpg]=ELOAD_TEXTURE [png]=ELOAD_TEXTURE)
declare -A extension=([3ds]=3ds [x]=x [ms3d]=ms3d [bmp]=bmp [font]=bmp [tga]=tga [jpg]=jpg [png]=png)

flags="-std=c++17 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize=alignment"
for target in "${targets[@]}"; do
	[ -n "${entry[$target]:-}" ] || { echo "unknown target $target" >&2; exit 1; }
	binary="$out/fuzz_$target"
	nice clang++-14 $flags -DKESTROVA_FUZZ_ENTRY="kestrova::media::${entry[$target]}" \
		-DKESTROVA_FUZZ_LOAD="${load[$target]}" -I"$root/src/archive" -I"$root/src/common" \
		"${engine_flags[@]}" "$root/tests/fuzz/fuzz_entry.cpp" "$root"/src/archive/*.cpp \
		"${engine_libs[@]}" -lzip -lz -lbz2 -o "$binary"

	# Seeds: the well-formed variants of other tools, and the baked entries of the format up to 100 kB (at
	# a megabyte an input, the fuzzer manages a run a second); the smallest baked one when all are larger.
	corpus="$out/corpus/$target"
	mkdir -p "$corpus" "$out/artifacts/$target"
	ext=${extension[$target]}
	cp "$root"/tests/fixtures/archive-good/*."$ext" "$corpus"/ 2>/dev/null || true
	python3 - "$archive" "$ext" "$corpus" <<'SEEDS'
import sys, zipfile
archive, ext, corpus = sys.argv[1:]
with zipfile.ZipFile(archive) as z:
    entries = sorted((i.file_size, i.filename) for i in z.infolist() if i.filename.endswith("." + ext))
    for size, name in [e for e in entries if e[0] <= 100000] or entries[:1]:
        open(corpus + "/" + name, "wb").write(z.read(name))
SEEDS
	largest=$(find "$corpus" -type f -printf '%s\n' | sort -n | tail -n 1)

	echo "== $target: ${entry[$target]} for $seconds s"
	# Allocations past 256 MiB count as findings: no entry of ours needs a tenth of that.
	# The engine prints its banner on standard output for every device; libFuzzer reports on standard error.
	# Undefined behaviour ends the run like a crash, so libFuzzer keeps the input.
	UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/fuzz/ubsan.supp" \
		nice -n 10 "$binary" "$corpus" -max_total_time="$seconds" -max_len="$largest" -timeout=10 -close_fd_mask=1 \
		-rss_limit_mb=2048 -malloc_limit_mb=256 -print_final_stats=1 -artifact_prefix="$out/artifacts/$target/" \
		>"$out/logs/$target.log" 2>&1 || true
	grep -E '^#[0-9]+ +DONE|stat::number_of_executed_units|^(==[0-9]+==)?ERROR|SUMMARY|Test unit written' \
		"$out/logs/$target.log" || true
done
