#!/usr/bin/env bash
# Fuzzes the archive's entries: builds the sanitized engine (build_engine.sh) and one libFuzzer target per
# entry format, seeds each from the baked archive (and the well-formed variants under tests/fixtures), and
# runs the targets one after another, each for the given time, at low priority. Not part of the tests.
# Usage: run.sh ARCHIVE SECONDS [TARGET...]
#   ARCHIVE  a baked Kestrova.zip
#   TARGET   3ds x ms3d bmp font tga jpg png (all by default)
# KESTROVA_ENGINE_SOURCES names the folder of unpacked Debian sources (see build_engine.sh); the build and
# the findings go to build-fuzz/ (findings in build-fuzz/artifacts/TARGET/, logs in build-fuzz/logs/).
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

"$root/tests/fuzz/build_engine.sh" "$engine" ${KESTROVA_ENGINE_SOURCES:-}

# target: entry the program reads, loader call, the formats of the seeds.
declare -A entry=([3ds]=map3.3ds [x]=human.x [ms3d]=ford_or.ms3d [bmp]=Skyboxo2.bmp [font]=CorvellMod.bmp
	[tga]=karte.tga [jpg]=menu.jpg [png]=figure_skin.png)
declare -A load=([3ds]=ELOAD_MESH [x]=ELOAD_MESH [ms3d]=ELOAD_MESH [bmp]=ELOAD_TEXTURE [font]=ELOAD_FONT
	[tga]=ELOAD_TEXTURE [jpg]=ELOAD_TEXTURE [png]=ELOAD_TEXTURE)
declare -A seeds=([3ds]='*.3ds' [x]='*.x' [ms3d]='*.ms3d' [bmp]='*.bmp' [font]='Palatino12.bmp CorvellMod.bmp'
	[tga]='*.tga' [jpg]='*.jpg' [png]='figure_skin.png car_body.png')

flags="-std=c++17 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize=alignment"
for target in "${targets[@]}"; do
	[ -n "${entry[$target]:-}" ] || { echo "unknown target $target" >&2; exit 1; }
	binary="$out/fuzz_$target"
	nice clang++-14 $flags -DKESTROVA_FUZZ_ENTRY="\"${entry[$target]}\"" -DKESTROVA_FUZZ_LOAD="${load[$target]}" \
		-I"$root/src/app" -I"$root/src/archive" -I"$engine/include/irrlicht" \
		"$root/tests/fuzz/fuzz_entry.cpp" "$root"/src/archive/*.cpp \
		"$engine/lib/libIrrlicht.a" -L"$engine/lib" -lpng -ljpeg -lzip -lz -lbz2 -o "$binary"

	corpus="$out/corpus/$target"
	mkdir -p "$corpus" "$out/artifacts/$target"
	(cd "$corpus" && unzip -oqj "$archive" ${seeds[$target]} 2>/dev/null || true)
	case $target in
		font) ;;
		png) cp "$root"/tests/fixtures/archive-good/*.png "$corpus"/ ;;
		*) cp "$root"/tests/fixtures/archive-good/*."${entry[$target]##*.}" "$corpus"/ 2>/dev/null || true ;;
	esac
	largest=$(find "$corpus" -type f -printf '%s\n' | sort -n | tail -n 1)

	echo "== $target: ${entry[$target]} for $seconds s"
	# Allocations past 256 MiB count as findings: no entry of ours needs a tenth of that.
	nice -n 10 "$binary" "$corpus" -max_total_time="$seconds" -max_len="$largest" -timeout=10 \
		-rss_limit_mb=2048 -malloc_limit_mb=256 -print_final_stats=1 -artifact_prefix="$out/artifacts/$target/" \
		>"$out/logs/$target.log" 2>&1 || true
	grep -E '^#[0-9]+ +DONE|stat::number_of_executed_units|^(==[0-9]+==)?ERROR|SUMMARY|Test unit written' \
		"$out/logs/$target.log" || true
done
