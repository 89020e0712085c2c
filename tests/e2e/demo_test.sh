# From the start menu to the demo window: "Starten" opens the demo with the default choices, its caption
# shows the frame rate, TAB toggles the map overlay, ESC ends the program with exit code 0 and the menu
# does not come back.
source "$(dirname "$0")/lib.sh"

e2e_launch
menu=$(e2e_wait_window "$E2E_MENU_CAPTION")
e2e_click "$menu" 240 235

demo=$(e2e_wait_window "$E2E_DEMO_CAPTION" 15)
# No video modes under this X server, so the size falls back to 800 x 600.
[ "$(e2e_size "$demo")" = 800x600 ] || e2e_fail "demo window is $(e2e_size "$demo"), not 800x600"
# The default "DirectX 9" has no Linux driver: the demo falls back to OpenGL.
grep -q "Using renderer: OpenGL" "$E2E_LOG" || e2e_fail "the demo does not render with OpenGL"

e2e_focus "$demo"
e2e_wait_caption "$demo" "$E2E_RUNNING_CAPTION" 10
e2e_note "caption: $(e2e_caption "$demo")"
sleep 0.5
plain=$(e2e_shot "$demo" demo)

e2e_key Tab
sleep 0.5
overlay=$(e2e_shot "$demo" demo-tab)
e2e_key Tab
sleep 0.5
again=$(e2e_shot "$demo" demo-tab-tab)
e2e_running || e2e_fail "TAB ended the demo"
if e2e_archive_has karte.tga; then
	# The overlay is the top-left 800 x 600 of the map, so it changes most of the window.
	changed=$(e2e_differing_pixels "$plain" "$overlay")
	[ "$changed" -gt 100000 ] || e2e_fail "TAB changed only $changed pixels"
	changed=$(e2e_differing_pixels "$overlay" "$again")
	[ "$changed" -gt 100000 ] || e2e_fail "the second TAB changed only $changed pixels"
else
	e2e_note "no karte.tga in the archive: the overlay has nothing to show"
fi

e2e_key Escape
e2e_expect_exit 0 10 "$E2E_MENU_CAPTION"
e2e_note "ESC ends the program with exit code 0"
