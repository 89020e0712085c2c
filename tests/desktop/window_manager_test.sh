# The program under a window manager: both windows tell the desktop whose they are (class, process, icon);
# the menu's close box, drawn by openbox and clicked for real, ends the program with exit code 0 and opens
# no demo window. When another window takes the focus from the demo, its frames stop: the caption and the
# picture stay as they are; when the demo gets the focus back, both go on.
source "$(dirname "$0")/lib.sh"

e2e_launch_from_console
menu=$(e2e_wait_window "$E2E_MENU_CAPTION")
e2e_focus "$menu"
e2e_wait_pixel "$menu" menu 206 226 "255 255 255"
e2e_expect_desktop_window "$menu"
import -window root "$E2E_SHOTS/desktop-menu.png"
desktop_click_close_box "$menu"
e2e_expect_exit 0 10 "$E2E_DEMO_CAPTION"
e2e_note "the window manager's close box ends the menu with exit code 0"

# Prints the demo's caption every 0.5 seconds for SECONDS seconds, one a line.
captions()
{
	local i
	for ((i = 0; i < $1 * 2; i++)); do
		e2e_caption "$demo"
		sleep 0.5
	done
}

desktop_start 0 off
demo=$(e2e_wait_window "$E2E_DEMO_CAPTION" 15)
e2e_focus "$demo"
e2e_wait_caption "$demo" "$E2E_RUNNING_CAPTION" 20
e2e_expect_desktop_window "$demo"
# The caption changes with the frame rate, the picture with the tram: one of them shows the frames going.
first=$(e2e_shot "$demo" focused-1)
running=$(captions 4 | sort -u | wc -l)
moving=$(e2e_differing_pixels "$first" "$(e2e_shot "$demo" focused-2)")
e2e_note "with the focus: $running caption(s) in 4 seconds, $moving pixels changed"
[ "$running" -gt 1 ] || [ "$moving" -gt 0 ] || e2e_fail "neither caption nor picture of the running demo changed in 4 seconds"

# Another window, away from the demo's, takes the focus as openbox gives it to every new window.
xmessage -name kestrova-other -geometry +1500+900 "anderes Fenster" >/dev/null 2>&1 &
other=$!
for ((i = 0; i < 50; i++)); do
	xdotool search --onlyvisible --classname '^kestrova-other$' >/dev/null 2>&1 && break
	sleep 0.1
done
sleep 1
still=$(e2e_shot "$demo" unfocused-1)
stopped=$(captions 4 | sort -u | wc -l)
again=$(e2e_shot "$demo" unfocused-2)
changed=$(e2e_differing_pixels "$still" "$again")
e2e_note "without the focus: $stopped caption(s) in 4 seconds, $changed pixels changed"
[ "$stopped" -eq 1 ] || e2e_fail "the caption changed while another window had the focus"
[ "$changed" -eq 0 ] || e2e_fail "$changed pixels changed while another window had the focus"

# A click into the demo gives it the focus back, as openbox focuses a window on a click. After the pause the
# frame rate over the last interval drops, so the caption must change.
frozen=$(e2e_caption "$demo")
e2e_click "$demo" 400 300
for ((i = 0; i < 100; i++)); do
	[ "$(e2e_caption "$demo")" != "$frozen" ] && break
	sleep 0.1
done
e2e_note "with the focus again after $((i / 10)).$((i % 10)) s: '$(e2e_caption "$demo")' after '$frozen'"
[ "$(e2e_caption "$demo")" != "$frozen" ] || e2e_fail "the caption did not change in 10 seconds after the demo got the focus back"
kill "$other"
wait "$other" 2>/dev/null || true
e2e_key Escape
e2e_expect_exit 0 20
