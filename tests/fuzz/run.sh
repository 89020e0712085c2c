#!/usr/bin/env bash
# Fuzzes the archive's entries: builds the sanitized engine (build_engine.sh) and one libFuzzer target per
# entry format (the loaders, fuzz_entry.cpp) and one per cast of the scene (what the scene builds from the
# entry, fuzz_scene.cpp, seeded also with the degenerate meshes of meshes.py), seeds each from the baked
# archive and the fixtures (of every format: one format's bytes under another's name), and runs the targets
# one after another, each for the given time, with the format's dictionary from dict/, at low priority. An
# input that takes longer than 2 s of processor time (10 s for a cast of the scene) is a finding (a hang;
# the target times it, FuzzHarness.h). Not part of the tests.
# Usage: run.sh ARCHIVE SECONDS [TARGET...]
#   ARCHIVE  a baked Kestrova.zip
#   TARGET   3ds x ms3d bmp font tga jpg png wav (all by default), or a cast of the scene:
#            scene-city scene-figure scene-car scene-tram scene-sky scene-font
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
[ ${#targets[@]} -gt 0 ] || targets=(3ds x ms3d bmp font tga jpg png wav)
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

# target: the entry the program reads (its constant in kestrovaMedia.h), the seeds' extension, dictionaries.
declare -A entry=([3ds]=CityMesh [x]=FigureMesh [ms3d]=CarBodyMesh [bmp]=SkyTop [font]=LoadingFont
	[tga]=CityMap [jpg]=MenuPicture [png]=FigureSkin [wav]=FountainWater [scene-city]=CityMesh [scene-figure]=FigureMesh
	[scene-car]=CarBodyMesh [scene-tram]=TramMesh [scene-sky]=SkyTop [scene-font]=LoadingFont)
declare -A extension=([3ds]=3ds [x]=x [ms3d]=ms3d [bmp]=bmp [font]=bmp [tga]=tga [jpg]=jpg [png]=png [wav]=wav
	[scene-city]=3ds [scene-figure]=x [scene-car]=ms3d [scene-tram]=3ds [scene-sky]=bmp [scene-font]=bmp)
declare -A dictionaries=([3ds]=3ds [x]=x [ms3d]=ms3d [bmp]=bmp [font]="bmp font" [tga]=tga [jpg]=jpg [png]=png [wav]=wav
	[scene-city]=3ds [scene-figure]=x [scene-car]=ms3d [scene-tram]=3ds [scene-sky]=bmp [scene-font]="bmp font")
# The entries a cast needs beside its own, taken from the baked archive: the car's wheels go with its body.
declare -A fixed=([scene-car]=CarWheelMesh)

flags="-std=c++17 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize=alignment"
for target in "${targets[@]}"; do
	[ -n "${entry[$target]:-}" ] || { echo "unknown target $target" >&2; exit 1; }
	binary="$out/fuzz_$target"
	if [[ $target == scene-* ]]; then
		# The scene's code without the demo's window and sound, which the null device needs not.
		sources=("$root/tests/fuzz/fuzz_scene.cpp" "$root"/src/controllers/*.cpp "$root"/src/render/*.cpp
			$(ls "$root"/src/demo/*.cpp | grep -v -e CCityDemo.cpp -e CitySoundFrame.cpp -e CGroundSounds.cpp))
		includes=(-I"$root/src/demo" -I"$root/src/render" -I"$root/src/controllers" -I"$root/src/launch"
			-DKESTROVA_FUZZ_SECONDS=10)
		companions=${fixed[$target]:+kestrova::media::${fixed[$target]}}
		scene_libs=(-lGL)
	else
		sources=("$root/tests/fuzz/fuzz_entry.cpp")
		includes=()
		companions=
		scene_libs=()
	fi
	nice clang++-14 $flags -DKESTROVA_FUZZ_ENTRY="kestrova::media::${entry[$target]}" \
		-DKESTROVA_FUZZ_FIXED="$companions" \
		-I"$root/src/archive" -I"$root/src/common" -I"$root/src/sound" -I"$root/tests/fuzz" "${includes[@]}" \
		"${engine_flags[@]}" "${sources[@]}" "$root"/src/archive/*.cpp "$root/src/sound/SoundDecoder.cpp" \
		"${engine_libs[@]}" "${scene_libs[@]}" -lsndfile -lz -lbz2 -o "$binary"
	dictionary="$out/$target.dict"
	for name in ${dictionaries[$target]}; do cat "$root/tests/fuzz/dict/$name.dict"; done >"$dictionary"

	# Seeds: the baked entries of the format up to 100 kB (at a megabyte an input, the fuzzer manages a
	# run a second), the smallest baked one when all are larger, and the smallest of every other format
	# if it is that small; the fixtures up to 64 kB, well-formed and damaged, of every format.
	corpus="$out/corpus/$target"
	mkdir -p "$corpus" "$out/artifacts/$target"
	find "$root"/tests/fixtures/archive-good "$root"/tests/fixtures/archive-damaged -type f -size -65k \
		-exec cp -t "$corpus" {} +
	python3 - "$archive" "${extension[$target]}" "$corpus" <<'SEEDS'
import sys, zipfile
archive, ext, corpus = sys.argv[1:]
with zipfile.ZipFile(archive) as z:
    def of(e):
        return sorted((i.file_size, i.filename) for i in z.infolist() if i.filename.endswith("." + e))
    entries = of(ext)
    seeds = [e for e in entries if e[0] <= 100000] or entries[:1]
    seeds += [of(other)[0] for other in ("3ds", "x", "ms3d", "bmp", "tga", "jpg", "png", "wav")
              if other != ext and of(other)[0][0] <= 100000]
    for size, name in seeds:
        open(corpus + "/" + name, "wb").write(z.read(name))
SEEDS
	if [[ $target == scene-* && ${extension[$target]} != bmp ]]; then
		python3 - "$root/tests/fuzz" "${extension[$target]}" "$corpus" <<'SHAPES'
import sys
sys.path.insert(0, sys.argv[1])
import meshes
ext, corpus = sys.argv[2:]
write = {"3ds": meshes.three_ds_mesh, "ms3d": meshes.ms3d_mesh, "x": meshes.x_mesh}[ext]
for name, corners in meshes.shapes():
    open(corpus + "/" + name + "." + ext, "wb").write(write(corners))
SHAPES
	fi
	largest=$(find "$corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
	# The .x loader makes an allocation for every byte of a token it reads as a word, each costing
	# microseconds under the address sanitizer: the baked figure's mutants took up to 2 s there (and a
	# tenth of a second unsanitized), where nothing hangs. The figure is thinned for a seed, and inputs
	# stay under 64 kB, where the slowest the check lets through (every word as long as it allows) takes
	# about two thirds of a second.
	if [ "${extension[$target]}" = x ]; then
		python3 "$root/tests/fuzz/thin_figure.py" "$corpus/human.x" "$corpus/thinned.human.x"
		rm "$corpus/human.x"
		largest=65536
	fi

	echo "== $target: ${entry[$target]} for $seconds s"
	# Allocations past 256 MiB count as findings: no entry of ours needs a tenth of that.
	# The engine prints its banner on standard output for every device; libFuzzer reports on standard error.
	# Undefined behaviour ends the run like a crash, so libFuzzer keeps the input. libFuzzer's own limit
	# on an input, by the clock, only catches what the target's limit on processor time cannot.
	KESTROVA_FUZZ_ARCHIVE="$archive" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/fuzz/ubsan.supp" \
		nice -n 10 "$binary" "$corpus" -max_total_time="$seconds" -max_len="$largest" -timeout=60 -close_fd_mask=1 \
		-dict="$dictionary" \
		-rss_limit_mb=2048 -malloc_limit_mb=256 -print_final_stats=1 -artifact_prefix="$out/artifacts/$target/" \
		>"$out/logs/$target.log" 2>&1 || true
	grep -E '^#[0-9]+ +DONE|stat::number_of_executed_units|^(==[0-9]+==)?ERROR|SUMMARY|Test unit written' \
		"$out/logs/$target.log" || true
done
