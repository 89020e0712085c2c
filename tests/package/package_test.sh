#!/usr/bin/env bash
# The Debian package as a user meets it: built from a clean tree by scripts/package (without the unit
# tests, which scripts/test has run on the same code already), checked by lintian and appstreamcli,
# installed with apt-get, started as /usr/games/kestrova from a folder without the archive, through the
# menu into the demo and out with ESC, and purged without leaving a file of its own behind. Then the
# package's own tests (debian/tests/) as Debian's CI runs them: autopkgtest on this machine, against the
# package just built and a clean copy of the source.
# Installs and removes a system package, so it runs as root (or through sudo), in the X server named by
# DISPLAY; scripts/test runs it after the other tests.
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# lib.sh wants a working folder for the program; this test's own is made below.
KESTROVA_BIN=/
source "$here/../e2e/lib.sh"
source "$root/scripts/setup.sh"
KESTROVA_BIN="$E2E_SHOTS/elsewhere"
KESTROVA_PROGRAM=/usr/games/kestrova
mkdir -p "$KESTROVA_BIN"

as_root()
{
	if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
apt_get()
{
	as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@" \
		>>"$E2E_SHOTS/apt.log" 2>&1 || e2e_fail "apt-get $* failed: $(tail -n 20 "$E2E_SHOTS/apt.log")"
}

started=$SECONDS
DEB_BUILD_OPTIONS=nocheck "$root/scripts/package" "$E2E_SHOTS/deb" >"$E2E_SHOTS/package.log" 2>&1 ||
	e2e_fail "scripts/package failed: $(tail -n 30 "$E2E_SHOTS/package.log")"
deb=$(tail -n 1 "$E2E_SHOTS/package.log")
[ -f "$deb" ] || e2e_fail "scripts/package named no package: $deb"
e2e_note "built $(basename "$deb") in $((SECONDS - started)) s"

lintian --fail-on error,warning --display-level '>=warning' "${deb%.deb}.changes" >"$E2E_SHOTS/lintian.log" 2>&1 ||
	e2e_fail "lintian finds errors or warnings: $(cat "$E2E_SHOTS/lintian.log")"

# Where Debian's conventions for games put each part, and what the desktop finds it by.
dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' >"$E2E_SHOTS/contents"
for path in /usr/games/kestrova /usr/lib/games/kestrova/kestrova /usr/share/games/kestrova/Kestrova.zip \
	/usr/share/applications/kestrova.desktop /usr/share/metainfo/org.devozir.kestrova.metainfo.xml \
	/usr/share/man/man6/kestrova.6.gz /usr/share/doc/kestrova/copyright /usr/share/doc/kestrova/changelog.gz; do
	grep -qx "$path" "$E2E_SHOTS/contents" || e2e_fail "the package has no $path"
done
icons=$(grep -c '^/usr/share/icons/hicolor/[0-9]*x[0-9]*/apps/kestrova.png$' "$E2E_SHOTS/contents" || true)
[ "$icons" -ge 4 ] || e2e_fail "the package has $icons sizes of the icon in the hicolor theme, not several"

(cd "$(dirname "$deb")" && apt_get install "./$(basename "$deb")")
dpkg-query -W -f='${Status}' kestrova | grep -q "install ok installed" || e2e_fail "kestrova is not installed"
dpkg -L kestrova >"$E2E_SHOTS/installed"

appstreamcli validate --no-net /usr/share/metainfo/org.devozir.kestrova.metainfo.xml >"$E2E_SHOTS/appstream.log" 2>&1 ||
	e2e_fail "appstreamcli finds fault with the metainfo: $(cat "$E2E_SHOTS/appstream.log")"
entry=/usr/share/applications/kestrova.desktop
desktop-file-validate "$entry" || e2e_fail "desktop-file-validate finds fault with the entry"
[ "$(sed -n 's/^Icon=//p' "$entry")" = kestrova ] || e2e_fail "the entry's icon is no theme name"
[ "$(sed -n 's/^Exec=//p' "$entry")" = /usr/games/kestrova ] || e2e_fail "the entry does not start the launcher"
for icon in /usr/share/icons/hicolor/*/apps/kestrova.png; do
	size=$(basename "$(dirname "$(dirname "$icon")")")
	[ "$(identify -format '%m %wx%h' "$icon")" = "PNG $size" ] || e2e_fail "$icon is no PNG of $size"
done

e2e_start_demo 20
grep -q "Loaded texture: menu.jpg" "$E2E_LOG" || e2e_fail "the installed program did not find its archive"
e2e_key Escape
e2e_expect_exit 0 10

apt_get purge kestrova
! dpkg-query -W -f='${Status}' kestrova 2>/dev/null | grep -q "installed" || e2e_fail "kestrova is still installed"
while IFS= read -r path; do
	if [ -e "$path" ] && { [ ! -d "$path" ] || [[ "$path" == */kestrova ]]; }; then
		e2e_fail "$path is left after the purge"
	fi
done <"$E2E_SHOTS/installed"
e2e_note "lintian and appstreamcli clean; installed, started from $KESTROVA_BIN, exit code 0; purged"

mkdir "$E2E_SHOTS/source"
kestrova_copy_tree "$E2E_SHOTS/source"
started=$SECONDS
as_root autopkgtest --output-dir "$E2E_SHOTS/autopkgtest" --summary-file "$E2E_SHOTS/autopkgtest.summary" \
	"$deb" "$E2E_SHOTS/source/" -- null >"$E2E_SHOTS/autopkgtest.log" 2>&1 ||
	e2e_fail "autopkgtest failed: $(cat "$E2E_SHOTS/autopkgtest.summary" 2>/dev/null; tail -n 30 "$E2E_SHOTS/autopkgtest.log")"
e2e_note "autopkgtest in $((SECONDS - started)) s: $(tr -s ' \n' ' ;' <"$E2E_SHOTS/autopkgtest.summary")"
apt_get purge kestrova
