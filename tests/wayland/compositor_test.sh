# The program on a Wayland desktop, through Xwayland: the menu appears by itself, at its own size; the
# full-screen demo, with the menu's first resolution and with its largest, takes the keyboard, draws over
# the whole output and shows the whole picture; a real key held walks the figure, a real mouse move turns
# the camera, which then stays still; both windows tell the desktop whose they are; ESC ends the program
# with exit code 0, SIGTERM, SIGINT and SIGHUP by the signal, and the output keeps its mode. The close box
# ends the windowed demo with exit code 0.
# Input goes through the Xvfb that the compositor runs in, which is the compositor's real seat: keys sent
# to Xwayland itself would reach windows that the compositor gives no key to. GNOME runs headless and takes
# input and gives pictures through its own remote desktop and screen cast (gnome_seat.py).
set -euo pipefail
compositor=${1:?name the compositor: kwin, sway, weston or gnome}
: "${KESTROVA_SHOTS:?KESTROVA_SHOTS must name the folder for screenshots}"

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/setup.sh"
mkdir -p "$KESTROVA_SHOTS"
"kestrova_start_$compositor" "$KESTROVA_SHOTS/$compositor.log" || {
	kestrova_stop_wayland
	exit 1
}
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
trap 'e2e_cleanup; kestrova_stop_wayland' EXIT

# The output's mode as the compositor tells Xwayland, WIDTHxHEIGHT; the program's own connection is shown
# the mode it chose instead.
output_mode()
{
	xrandr --current | sed -n 's/^XWAYLAND0 connected\( primary\)\? \([0-9]*x[0-9]*\)+.*/\2/p'
}

# Real input, on the compositor's seat.
seat()
{
	if [ -n "${KESTROVA_GNOME_SEAT:-}" ]; then
		/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/gnome_seat.py" "$KESTROVA_GNOME_SEAT" "$@"
	else
		DISPLAY=$KESTROVA_SEAT_DISPLAY xdotool "$@"
	fi
}
seat_key()
{
	seat key --delay 80 "$@"
}
E2E_KEY_SENDER=seat_key
E2E_CLICKER=seat_click

# Saves what the output shows as NAME.png and prints its path.
output_shot()
{
	local file="$E2E_SHOTS/$1.png"
	if [ -n "${KESTROVA_GNOME_SEAT:-}" ]; then
		seat shot "$file"
	else
		import -display "$KESTROVA_SEAT_DISPLAY" -window root -crop "$mode+0+0" +repage "$file"
	fi
	echo "$file"
}

# Prints "X Y", where window ID's top-left corner lies on the output.
window_origin()
{
	xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x, y }'
}

# Puts the pointer at X, Y of the output, as a person puts the mouse there: it leaves the compositor's
# window on the seat and enters it at that point. weston's X11 back-end takes the seat's pointer position
# only when the pointer enters its window and otherwise moves its own pointer by the seat pointer's moves,
# so a difference between the two, once there, stays and every click lands beside its target: an entry
# while weston still sets up its output leaves its pointer at the output's corner. The seat's keyboard
# stays with the compositor meanwhile (see the focus given below).
seat_pointer_to()
{
	seat mousemove --sync $((${mode%x*} + 1)) $((${mode#*x} + 1)) mousemove --sync "$1" "$2"
}

# Clicks at X, Y inside window ID through the seat; the output lies at the seat's top-left corner.
seat_click()
{
	local x y
	read -r x y < <(window_origin "$1")
	seat_pointer_to $((x + $2)) $((y + $3))
	seat click 1
}

# Fails unless the two screenshots differ in at least a fiftieth of their pixels.
expect_moved()
{
	local changed
	changed=$(e2e_differing_pixels "$1" "$2")
	[ "$changed" -gt $((pixels / 50)) ] || e2e_fail "$3: only $changed pixels changed ($1, $2)"
}

mode=$(output_mode)
[ -n "$mode" ] || e2e_fail "Xwayland names no output XWAYLAND0"
pixels=$((${mode%x*} * ${mode#*x}))
# Under the X server's default focus the seat's keyboard follows its pointer; given to the compositor's
# window, it stays with the compositor while the pointer is outside that window (seat_pointer_to).
[ -z "$KESTROVA_SEAT_DISPLAY" ] ||
	seat windowfocus --sync "$(DISPLAY=$KESTROVA_SEAT_DISPLAY xwininfo -root -children | awk '/^ +0x/ { print $1; exit }')"

# Starts the program, waits for its menu to show by itself, picks the resolution list's item ITEM (Home,
# then Down ITEM times; "End" picks the last) with the seat's keys, leaves "Vollbild" ticked when
# FULLSCREEN is "on" and unticks it otherwise, and clicks "Starten". Sets demo to the demo's window.
start_demo()
{
	local item=$1 fullscreen=$2 menu i x y
	# The pointer, left where the last start clicked, would hide the pixel looked at below; weston draws it
	# where it left the output, so it goes to the output's far corner.
	seat_pointer_to $((${mode%x*} - 1)) $((${mode#*x} - 1))
	e2e_launch_from_console
	menu=$(e2e_wait_window "$E2E_MENU_CAPTION")
	[ "$(e2e_size "$menu")" = 800x600 ] || e2e_fail "the menu is $(e2e_size "$menu"), not 800x600"
	# The picture's white box around the buttons, on the output, proves that the menu drew unasked.
	for ((i = 0; i < 40; i++)); do
		read -r x y < <(window_origin "$menu")
		[ "$(e2e_pixel "$(output_shot menu)" $((x + 206)) $((y + 226)))" = "255 255 255" ] && break
		sleep 0.25
	done
	((i < 40)) || e2e_fail "the output does not show the menu"
	e2e_expect_desktop_window "$menu"
	e2e_start_from_menu "$item" "$fullscreen" "$menu"
	demo=$(e2e_wait_window "$E2E_DEMO_CAPTION" 15)
	e2e_wait_caption "$demo" "$E2E_RUNNING_CAPTION" 30
}

# Holds Up, then moves the pointer, which the click on "Starten" left over the demo's window: the output
# must change each time, then stay as it is. The move goes the way that ends away from the window's middle,
# where the demo holds its pointer: while the compositor does not lock the pointer for Xwayland, the demo
# sees the pointer where the compositor has it, and a move that ends at the middle turns nothing. weston
# puts windows anywhere on its output, so there the pointer may lie anywhere around the middle.
walk_and_turn()
{
	local before walked turned still x y size pointer middle step=150 i
	read -r x y < <(window_origin "$demo")
	size=$(e2e_size "$demo")
	middle=$((x + ${size%x*} / 2))
	pointer=$(seat getmouselocation | sed 's/^x:\([0-9]*\) .*/\1/')
	((pointer + step - middle > step / 2 || middle - pointer - step > step / 2)) || step=-$step
	before=$(output_shot "$1-before")
	seat keydown Up
	sleep 1.5
	seat keyup Up
	walked=$(output_shot "$1-walked")
	expect_moved "$before" "$walked" "$1: holding Up did not walk the figure"
	# In five moves, as a hand moves a mouse. The demo reads the pointer, then puts it back in the middle,
	# each frame: a move that comes in between is lost, and a single large move, lost so, turned nothing
	# about once in 80 starts on GNOME.
	for ((i = 0; i < 5; i++)); do
		seat mousemove_relative --sync -- $((step / 5)) 0 || true
	done
	sleep 1
	turned=$(output_shot "$1-turned")
	expect_moved "$walked" "$turned" "$1: a mouse move did not turn the camera"
	sleep 1
	still=$(output_shot "$1-still")
	[ "$(e2e_differing_pixels "$turned" "$still")" -lt $((pixels / 20)) ] || e2e_fail "$1: the camera goes on turning"
}

# The full-screen starts, "ITEM WAY" each (item of the resolution list, way out): the arguments after the
# compositor's name, or else the menu's defaults and its largest resolution, each with a way out of its
# own, then the windowed demo. A held key and a mouse move are tried in the first start that ESC ends.
cases=("${@:2}")
[ ${#cases[@]} -gt 0 ] || cases=("0 ESC" "End SIGTERM" "0 SIGINT" "End SIGHUP")
walked=""
for case in "${cases[@]}"; do
	read -r item way <<<"$case"
	before=$(output_mode)
	start_demo "$item" on
	during=$(output_mode)
	size=$(e2e_size "$demo")
	[ "$(window_origin "$demo")" = "0 0" ] || e2e_fail "the full-screen window lies at $(window_origin "$demo")"
	e2e_expect_desktop_window "$demo"
	# The whole picture, scaled to the output if Xwayland scales it, not a corner of it. The compositor may
	# still be bringing the window in: mutter grows a new window to its size over a quarter of a second.
	for ((i = 0; i < 12; i++)); do
		shown=$(output_shot "fullscreen-$item-$way")
		import -window "$demo" -resize "$mode!" "$E2E_SHOTS/window-$item-$way.png"
		differing=$(e2e_differing_pixels "$shown" "$E2E_SHOTS/window-$item-$way.png" 15)
		[ "$differing" -ge $((pixels / 10)) ] || break
		sleep 0.25
	done
	((i < 12)) ||
		e2e_fail "the output does not show the demo's whole picture over 3 s ($differing pixels differ, $shown);" \
			"the window: $(xwininfo -id "$demo" | awk '/Absolute|Width|Height|Map State/' | tr -s '\n ' '  ');" \
			"the window manager's view of it: $(xprop -id "$demo" WM_STATE _NET_WM_STATE | tr -s '\n\t' '  ')"
	if [ "$way" = ESC ] && [ -z "$walked" ]; then
		walk_and_turn "fullscreen"
		walked=yes
	fi
	e2e_end_program "$way"
	e2e_expect_exit "$(e2e_status_of "$way")" 20 "$E2E_MENU_CAPTION"
	after=$(output_mode)
	e2e_note "$compositor, full screen item $item ($size window), $way: output mode before $before, during $during, after $after, exit status $(e2e_status_of "$way")"
	[ "$after" = "$before" ] || e2e_fail "after $way the output is left at $after, not $before"
	[ -z "$(e2e_windows 'Devozir Kestrova')" ] || e2e_fail "a window of the program stays after $way"
done
[ $# -eq 1 ] || exit 0

start_demo 0 off
walk_and_turn windowed
e2e_close_box "$demo"
e2e_expect_exit 0 20 "$E2E_MENU_CAPTION"
e2e_note "$compositor, windowed: the close box ends the program with exit code 0"
