# The start menu's look: the baked picture fills the window around the widgets, and the widgets
# speak in the baked Palatino font. The screenshot stays behind for a human eye.
source "$(dirname "$0")/lib.sh"

e2e_launch
menu=$(e2e_wait_window "$E2E_MENU_CAPTION")
e2e_focus "$menu"
# The first frame is drawn once the white face of "Starten" shows.
e2e_wait_pixel "$menu" menu_look 206 226 "255 255 255"
shot="$E2E_SHOTS/menu_look.png"

picture="$E2E_SHOTS/menu.jpg"
"$E2E_PYTHON" - "$KESTROVA_BIN/Kestrova.zip" "$picture" <<'EOF' || e2e_fail "no menu.jpg in the archive"
import os, sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
names = [n for n in archive.namelist() if os.path.basename(n).lower() == "menu.jpg"]
if not names:
    sys.exit(1)
open(sys.argv[2], "wb").write(archive.read(names[0]))
EOF

# Where no widget lies, the window shows the picture: the title band, the labels' band on the card
# and everything below the card. The software renderer keeps five bits a channel, hence the fuzz.
# Its frames reach the X server in bands, so a screenshot may catch one half drawn: look again.
picture_shows()
{
	local area differing size pixels
	for area in 800x58+0+0 490x36+180+62 800x280+0+320; do
		convert "$shot" -crop "$area" +repage "$E2E_SHOTS/shown.png"
		convert "$picture" -crop "$area" +repage "$E2E_SHOTS/baked.png"
		differing=$(printf '%.0f' "$(e2e_differing_pixels "$E2E_SHOTS/shown.png" "$E2E_SHOTS/baked.png" 5)")
		size=${area%%+*}
		pixels=$((${size%x*} * ${size#*x}))
		if [ "$differing" -gt $((pixels / 100)) ]; then
			mismatch="$differing of $pixels pixels in $area differ from menu.jpg in $shot"
			return 1
		fi
	done
}
for try in 1 2 3 4 5; do
	picture_shows && break
	[ "$try" -lt 5 ] || e2e_fail "$mismatch"
	sleep 0.3
	shot=$(e2e_shot "$menu" menu_look)
done
e2e_note "the picture shows around the widgets"

# "Starten" in the baked Palatino is 49 x 11 pixels of ink; the engine's built-in font is far smaller.
ink=$(convert "$shot" -crop 76x26+202+222 +repage -colorspace gray -threshold 50% -format '%@' info:)
width=${ink%%x*}
height=${ink#*x}
height=${height%%+*}
[ "$width" -ge 44 ] && [ "$width" -le 56 ] && [ "$height" -ge 10 ] && [ "$height" -le 14 ] ||
	e2e_fail "the ink of \"Starten\" is $ink, not the baked font's, in $shot"
e2e_note "\"Starten\" is drawn in the baked font ($ink)"

e2e_click "$menu" 330 235
e2e_expect_exit 0 10 "$E2E_DEMO_CAPTION"
