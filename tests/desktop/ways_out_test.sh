# Fullscreen on a desktop with video modes, and every way out of the demo: with "Vollbild" the display
# shows the chosen item's mode while the demo runs; after ESC, SIGTERM, SIGINT and SIGHUP it shows the
# desktop's mode again, and the program ends with exit code 0 after ESC and by the signal otherwise. The
# window manager's close box on the windowed demo ends it with exit code 0. A signal in the menu ends the
# program by that signal without a demo window.
source "$(dirname "$0")/lib.sh"

mapfile -t listed < <("$KESTROVA_VIDEO_MODES" menu)
[ "$(desktop_mode)" = "$DESKTOP_MODE" ] || e2e_fail "the desktop is $(desktop_mode), not $DESKTOP_MODE"

# item way-out: each fullscreen case another item, so that each switch is to another mode.
for case in "0 ESC" "7 SIGTERM" "10 SIGINT" "14 SIGHUP"; do
	read -r item way <<<"$case"
	size=${listed[item]}
	before=$(desktop_mode)
	desktop_start "$item" on
	demo=$(e2e_wait_window "$E2E_DEMO_CAPTION" 15)
	e2e_wait_caption "$demo" "$E2E_RUNNING_CAPTION" 20
	during=$(desktop_mode)
	[ "$(e2e_size "$demo")" = "$size" ] || e2e_fail "the fullscreen window is $(e2e_size "$demo"), not $size"
	[ "$item" != 7 ] || import -window root -crop "$size+0+0" "$E2E_SHOTS/fullscreen-$size.png"
	e2e_end_program "$way"
	e2e_expect_exit "$(e2e_status_of "$way")" 20 "$E2E_MENU_CAPTION"
	after=$(desktop_mode)
	e2e_note "fullscreen item $item, $way: mode before $before, during $during, after $after, exit status $(e2e_status_of "$way")"
	[ "$during" = "$size" ] || e2e_fail "item $item is $size, but the display showed $during during the demo"
	[ "$after" = "$DESKTOP_MODE" ] || e2e_fail "after $way the display is left at $after"
done

desktop_start 3 off
demo=$(e2e_wait_window "$E2E_DEMO_CAPTION" 15)
e2e_wait_caption "$demo" "$E2E_RUNNING_CAPTION" 20
during=$(desktop_mode)
# A frame may still put the pointer back between the move and the click; then the click is tried again.
for ((try = 0; try < 5; try++)); do
	desktop_click_close_box "$demo"
	for ((i = 0; i < 30; i++)); do
		e2e_running || break 2
		sleep 0.1
	done
done
e2e_expect_exit 0 20 "$E2E_MENU_CAPTION"
e2e_note "windowed item 3, close box (click $((try + 1))): mode during $during, after $(desktop_mode), exit status 0"
[ "$during" = "$DESKTOP_MODE" ] && [ "$(desktop_mode)" = "$DESKTOP_MODE" ] || e2e_fail "a windowed demo changed the display's mode"

for way in SIGTERM SIGINT SIGHUP; do
	e2e_launch_from_console
	e2e_wait_window "$E2E_MENU_CAPTION" >/dev/null
	e2e_end_program "$way"
	e2e_expect_exit "$(e2e_status_of "$way")" 10 "$E2E_DEMO_CAPTION"
	e2e_note "menu, $way: exit status $(e2e_status_of "$way"), no demo window"
done
