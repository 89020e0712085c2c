# cmake --install into a fresh prefix: the program, its archive and the launcher land in the folders that
# GNUInstallDirs names (the archive with the data, under share), the launcher starts the program beside its
# archive from any working directory, the program goes through the menu into the demo and ends with exit
# code 0 on ESC, and the desktop entry names the launcher and an icon of the hicolor theme.
source "$(dirname "$0")/lib.sh"

prefix="$E2E_SHOTS/prefix"
cmake --install "$KESTROVA_BIN/.." --prefix "$prefix" >"$E2E_SHOTS/install.log" || e2e_fail "cmake --install failed"
launcher="$prefix/bin/kestrova"
entry="$prefix/share/applications/kestrova.desktop"
for file in "$launcher" "$prefix/libexec/kestrova/kestrova" "$prefix/share/kestrova/Kestrova.zip" "$entry" \
	"$prefix/share/metainfo/org.devozir.kestrova.metainfo.xml" "$prefix/share/man/man6/kestrova.6"; do
	[ -f "$file" ] || e2e_fail "cmake --install left out $file"
done
[ -x "$launcher" ] || e2e_fail "the launcher cannot be run"

field() { sed -n "s/^$1=//p" "$entry"; }
[ "$(field Exec)" = "$launcher" ] || e2e_fail "the desktop entry starts '$(field Exec)', not $launcher"
[ "$(field Icon)" = kestrova ] || e2e_fail "the desktop entry's icon is '$(field Icon)', not the theme name kestrova"
sizes=0
for icon in "$prefix"/share/icons/hicolor/*/apps/kestrova.png; do
	size=$(basename "$(dirname "$(dirname "$icon")")")
	[ "$(identify -format '%m %wx%h' "$icon")" = "PNG $size" ] || e2e_fail "the icon $icon is no PNG of $size"
	sizes=$((sizes + 1))
done
[ "$sizes" -ge 4 ] || e2e_fail "the icon is installed at $sizes sizes, not several"
if command -v desktop-file-validate >/dev/null; then
	desktop-file-validate "$entry" || e2e_fail "desktop-file-validate finds fault with the entry"
fi
if command -v appstreamcli >/dev/null; then
	appstreamcli validate --no-net "$prefix/share/metainfo/org.devozir.kestrova.metainfo.xml" >"$E2E_SHOTS/appstream.log" ||
		e2e_fail "appstreamcli finds fault with the metainfo: $(cat "$E2E_SHOTS/appstream.log")"
fi
program="$prefix/libexec/kestrova/kestrova"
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
