#!/usr/bin/env bash
# Builds the engine from Debian's source package with clang, AddressSanitizer, UndefinedBehaviorSanitizer
# and libFuzzer's coverage, as a static library for the fuzz targets only (the program itself keeps
# linking Debian's shared library). With KESTROVA_FUZZ_CODECS=1 it builds libjpeg and libpng from their
# Debian sources the same way, and the engine uses those; otherwise it uses Debian's.
# Usage: build_engine.sh OUT [SOURCES]
#   OUT      folder for the build (the libraries land in OUT/lib, the headers in OUT/include)
#   SOURCES  folder holding the unpacked packages irrlicht-* (and libjpeg-turbo-*, libpng1.6-*); without it
#            they are fetched with apt-get source, which needs a deb-src line: set KESTROVA_DEB_SRC to one
#            (e.g. "deb-src http://deb.debian.org/debian bookworm main") and it is added for the fetch only.
set -euo pipefail

out=$(mkdir -p "${1:?usage: build_engine.sh OUT [SOURCES]}" && cd "$1" && pwd)
sources=${2:-}
jobs=2
# Unaligned reads (the MilkShape loader reads its records in place) are fine on x86 and not what is sought.
flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize=alignment -fsanitize=fuzzer-no-link"
# The targets run on the null device: the drivers that draw and the window system are left out, which
# halves the build; every loader, the file system, the GUI environment and the scene manager stay as built
# by Debian.
drivers="-DNO_IRR_COMPILE_WITH_OPENGL_ -DNO_IRR_COMPILE_WITH_SOFTWARE_ -DNO_IRR_COMPILE_WITH_BURNINGSVIDEO_
	-DNO_IRR_COMPILE_WITH_SDL_DEVICE_ -DNO_IRR_COMPILE_WITH_CONSOLE_DEVICE_
	-DNO_IRR_COMPILE_WITH_X11_ -DNO_IRR_COMPILE_WITH_JOYSTICK_EVENTS_"
# Mesh loaders and writers that no entry's name picks are left out too: meshes are chosen by name only.
for format in B3D BSP COLLADA CSM DMF IRR_MESH IRR_SCENE LMTS LWO MD2 MD3 MY3D OBJ OCT OGRE PLY SMF STL; do
	drivers="$drivers -DNO_IRR_COMPILE_WITH_${format}_LOADER_"
done
for format in COLLADA IRR OBJ PLY STL; do
	drivers="$drivers -DNO_IRR_COMPILE_WITH_${format}_WRITER_"
done
drivers=$(echo $drivers) # one line, for make

# A finished build is kept: the libraries are what the targets link, whatever the sources now.
built=("$out/lib/libIrrlicht.a")
[ "${KESTROVA_FUZZ_CODECS:-0}" = 1 ] && built+=("$out/lib/libjpeg.a" "$out/lib/libpng.a")
if ls "${built[@]}" >/dev/null 2>&1; then
	echo "sanitized libraries in $out/lib"
	exit 0
fi

if [ -z "$sources" ]; then
	sources="$out/sources"
	mkdir -p "$sources"
	list=/etc/apt/sources.list.d/kestrova-fuzz-src.list
	sudo=""
	[ "$(id -u)" -ne 0 ] && sudo="sudo"
	: "${KESTROVA_DEB_SRC:?without SOURCES, KESTROVA_DEB_SRC must name a deb-src line}"
	echo "$KESTROVA_DEB_SRC" | $sudo tee "$list" >/dev/null
	trap '$sudo rm -f "$list"; $sudo apt-get update -qq' EXIT
	$sudo apt-get update -qq
	packages=(irrlicht)
	[ "${KESTROVA_FUZZ_CODECS:-0}" = 1 ] && packages+=(libjpeg-turbo libpng1.6)
	(cd "$sources" && apt-get source -qq "${packages[@]}")
fi
pick() { find "$sources" -maxdepth 1 -type d -name "$1" | sort | tail -n 1; }
irrlicht=$(pick 'irrlicht-*')
[ -n "$irrlicht" ] || { echo "no irrlicht source under $sources" >&2; exit 1; }
mkdir -p "$out/lib" "$out/include"

if [ "${KESTROVA_FUZZ_CODECS:-0}" = 1 ] && [ ! -e "$out/lib/libjpeg.a" ]; then
	jpeg=$(pick 'libjpeg-turbo-*')
	cmake -S "$jpeg" -B "$out/jpeg" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_C_FLAGS="$flags" \
		-DCMAKE_BUILD_TYPE=None -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF >/dev/null
	nice cmake --build "$out/jpeg" --parallel $jobs --target jpeg-static >/dev/null
	cp "$out/jpeg/libjpeg.a" "$out/lib/"
	cp "$jpeg"/jpeglib.h "$jpeg"/jmorecfg.h "$jpeg"/jerror.h "$out/jpeg"/jconfig.h "$out/include/"
fi

if [ "${KESTROVA_FUZZ_CODECS:-0}" = 1 ] && [ ! -e "$out/lib/libpng.a" ]; then
	png=$(pick 'libpng1.6-*')
	cmake -S "$png" -B "$out/png" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_C_FLAGS="$flags" \
		-DCMAKE_BUILD_TYPE=None -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF >/dev/null
	nice cmake --build "$out/png" --parallel $jobs --target png_static >/dev/null
	cp "$out/png"/libpng16.a "$out/lib/libpng.a"
	cp "$png"/png.h "$png"/pngconf.h "$out/png"/pnglibconf.h "$out/include/"
fi

if [ ! -e "$out/lib/libIrrlicht.a" ]; then
	[ -d "$out/irrlicht" ] || cp -r "$irrlicht" "$out/irrlicht"
	# The engine includes jpeglib.h and png.h: the sanitized ones, when built, come first.
	nice make -C "$out/irrlicht/source/Irrlicht" -j$jobs staticlib NDEBUG=1 \
		CC=clang-14 CXX=clang++-14 CFLAGS="$flags -I$out/include" CXXFLAGS="$flags $drivers -I$out/include" >/dev/null
	cp "$out/irrlicht/lib/Linux/libIrrlicht.a" "$out/lib/"
	cp -r "$out/irrlicht/include" "$out/include/irrlicht"
fi
echo "sanitized libraries in $out/lib"
