# cmake --install into a fresh prefix: the launcher starts the program beside its archive from any working
# directory, the program goes through the menu into the demo and ends with exit code 0 on ESC, and the
# desktop entry names the launcher and the icon that were installed.
source "$(dirname "$0")/lib.sh"

prefix="$E2E_SHOTS/prefix"
cmake --install "$KESTROVA_BIN/.." --prefix "$prefix" >"$E2E_SHOTS/install.log" || e2e_fail "cmake --install failed"
launcher="$prefix/bin/kestrova"
entry="$prefix/share/applications/kestrova.desktop"
[ -x "$launcher" ] || e2e_fail "no launcher in $prefix/bin"
[ -f "$entry" ] || e2e_fail "no desktop entry"

field() { sed -n "s/^$1=//p" "$entry"; }
[ "$(field Exec)" = "$launcher" ] || e2e_fail "the desktop entry starts '$(field Exec)', not $launcher"
icon=$(field Icon)
[ "$(identify -format '%m %wx%h' "$icon")" = "PNG 256x256" ] || e2e_fail "the icon $icon is no 256 x 256 PNG"
if command -v desktop-file-validate >/dev/null; then
	desktop-file-validate "$entry" || e2e_fail "desktop-file-validate finds fault with the entry"
fi
program=$(find "$prefix" -type f -name kestrova ! -path "$prefix/bin/*")
[ -f "$(dirname "$program")/Kestrova.zip" ] || e2e_fail "the archive is not beside the installed program"
! ldd "$program" | grep -q "not found" || e2e_fail "the installed program misses libraries: $(ldd "$program" | grep 'not found')"

# The launcher is started through a link from a folder without the archive, as a menu or a shell would.
mkdir -p "$E2E_SHOTS/elsewhere"
ln -sf "$launcher" "$E2E_SHOTS/elsewhere/kestrova"
KESTROVA_BIN="$E2E_SHOTS/elsewhere"
e2e_start_demo 20
grep -q "Loaded texture: menu.jpg" "$E2E_LOG" || e2e_fail "the installed program did not find its archive"
e2e_key Escape
e2e_expect_exit 0 10
e2e_note "installed into $prefix; started through the launcher; exit code 0"
