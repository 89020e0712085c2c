# Helpers for the desktop tests, sourced by each tests/desktop/*_test.sh: starts Xorg with the dummy video
# driver and openbox on a display of the test's own, then offers the end-to-end helpers of tests/e2e/lib.sh
# and a few of its own for video modes, the menu's choices and the window manager's close box.
# The desktop is the server's first mode, 1920x1080.

: "${KESTROVA_VIDEO_MODES:?KESTROVA_VIDEO_MODES must name the video_modes helper}"
: "${KESTROVA_SHOTS:?KESTROVA_SHOTS must name the folder for screenshots}"

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/setup.sh"
mkdir -p "$KESTROVA_SHOTS"
kestrova_start_xorg "$KESTROVA_SHOTS/$(basename "$0" .sh).xorg.log" || {
	kestrova_stop_xorg
	exit 1
}
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
trap 'e2e_cleanup; kestrova_stop_xorg' EXIT

DESKTOP_MODE=1920x1080

# Prints the display's video mode now, WIDTHxHEIGHT.
desktop_mode()
{
	"$KESTROVA_VIDEO_MODES" current
}

# Starts the program and, in its menu, picks item ITEM and FULLSCREEN "on" or not and clicks "Starten"
# (e2e_start_from_menu). Sets menu to the menu's window.
desktop_start()
{
	e2e_launch_from_console
	menu=$(e2e_wait_window "$E2E_MENU_CAPTION")
	e2e_focus "$menu"
	e2e_start_from_menu "$1" "$2" "$menu"
}

# Clicks the close box that openbox draws at the right end of window ID's title bar.
desktop_click_close_box()
{
	local x y w right top
	eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X:/ { print "x=" $4 } /Absolute upper-left Y:/ { print "y=" $4 }
		/Width:/ { print "w=" $2 }')"
	read -r _ right top _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
	[ "$top" -gt 0 ] || e2e_fail "window $1 has no title bar"
	# The buttons are squares of nearly the title bar's height; the close box is the rightmost. Move and
	# click in one go: the running demo puts the pointer back in its middle every frame.
	xdotool mousemove $((x + w + right - top / 2)) $((y - top / 2)) click 1
}
