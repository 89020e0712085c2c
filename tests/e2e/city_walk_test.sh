# The whole demo with the real archive, driven by real input: the scene appears, the arrow keys walk the
# figure, the mouse turns the camera, keypad plus and minus zoom, W drives the car off, TAB shows and hides
# the map, and ESC ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"

# The car moves a fixed step per drawn frame, so on a slow machine it takes longer: look again until
# the change shows, for up to TIMEOUT seconds.
expect_change_within()
{
	local what=$1 before=$2 name=$3 floor=$4 timeout=$5 after changed i
	for ((i = 0; i < timeout * 2; i++)); do
		after=$(e2e_shot "$demo" "$name")
		changed=$(e2e_differing_pixels "$before" "$after")
		if [ "$changed" -gt "$floor" ]; then
			e2e_note "$what changed $changed pixels"
			return 0
		fi
		sleep 0.5
	done
	e2e_fail "$what changed only $changed pixels, not more than $floor"
}

hold_key()
{
	xdotool keydown "$1"
	sleep "$2"
	xdotool keyup "$1"
	sleep 0.3
}

e2e_start_demo 15
sleep 1
caption=$(e2e_caption "$demo")
e2e_note "caption: $caption"
triangles=${caption##*Triangles:}
[ "$triangles" -gt 1000 ] || e2e_fail "only $triangles triangles drawn"

# Steering must change many times as much as the quiet scene does.
e2e_measure_quiet
floor=$((quiet * 4 + 20000))

# The car stands 300 units to the figure's right: turn the camera towards it, then drive it off.
xdotool mousemove_relative -- 320 0
sleep 0.3
xdotool mousemove_relative -- 320 0
sleep 0.5
parked=$(e2e_shot "$demo" car-parked)
e2e_key w w w
expect_change_within "driving the car" "$parked" car-driven $((quiet * 4 + 5000)) 15
xdotool mousemove_relative -- -320 0
sleep 0.3
xdotool mousemove_relative -- -320 0
sleep 0.3

hold_key Up 1.5
walked=$(e2e_shot "$demo" walked)
e2e_expect_change "walking forward" "$still" "$walked" "$floor"

xdotool mousemove_relative -- 160 0
sleep 0.5
turned=$(e2e_shot "$demo" turned)
e2e_expect_change "turning the camera" "$walked" "$turned" "$floor"

hold_key KP_Add 1
closer=$(e2e_shot "$demo" zoomed-in)
e2e_expect_change "zooming in" "$turned" "$closer" "$floor"
hold_key KP_Subtract 1
further=$(e2e_shot "$demo" zoomed-out)
e2e_expect_change "zooming out" "$closer" "$further" "$floor"

e2e_key Tab
sleep 0.5
map=$(e2e_shot "$demo" map)
e2e_expect_change "showing the map" "$further" "$map" 100000
e2e_key Tab
sleep 0.5
unmapped=$(e2e_shot "$demo" map-hidden)
e2e_expect_change "hiding the map" "$map" "$unmapped" 100000

e2e_running || e2e_fail "the demo ended on its own"
e2e_key Escape
e2e_expect_exit 0 10 "$E2E_MENU_CAPTION"
e2e_note "ESC ends the program with exit code 0"
