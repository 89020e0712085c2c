# The menu's resolution list on a desktop with video modes: it holds exactly the first fifteen modes at
# least 800 wide in the engine's order, which sorts the server's list by size and names each size once.
# video_modes reads the server's list and prints what the menu must list; item n is then picked with the
# keyboard and "Vollbild" unticked, and the demo window must open at exactly item n's size. "End" must give
# the fifteenth size: a sixteenth item would be picked instead.
source "$(dirname "$0")/lib.sh"

mapfile -t server < <("$KESTROVA_VIDEO_MODES" server)
mapfile -t expected < <("$KESTROVA_VIDEO_MODES" menu)
e2e_note "server's modes: ${server[*]}"
e2e_note "the menu must list: ${expected[*]}"
[ "${server[0]}" = "$DESKTOP_MODE" ] || e2e_fail "the desktop is ${server[0]}, not $DESKTOP_MODE"
wide=0 narrow=0
for size in "${server[@]}"; do
	if [ "${size%x*}" -ge 800 ]; then wide=$((wide + 1)); else narrow=$((narrow + 1)); fi
done
[ "$wide" -gt 15 ] && [ "$narrow" -gt 0 ] || e2e_fail "the server offers $wide modes at least 800 wide and $narrow narrower"
[ "${#expected[@]}" -eq 15 ] || e2e_fail "video_modes menu printed ${#expected[@]} sizes"

# Starts the demo windowed from ITEM and checks its window against SIZE, then ends the program by SIGTERM.
check_item()
{
	local item=$1 size=$2 demo got
	desktop_start "$item" off
	demo=$(e2e_wait_window "$E2E_DEMO_CAPTION" 15)
	got=$(e2e_size "$demo")
	[ "$got" = "$size" ] || e2e_fail "item $item opened the demo at $got, not $size"
	e2e_note "item $item: demo window $got"
	kill -TERM "$E2E_PID"
	e2e_expect_exit 143 20
	[ "$(desktop_mode)" = "$DESKTOP_MODE" ] || e2e_fail "a windowed demo left the display at $(desktop_mode)"
}

for ((n = 0; n < 15; n++)); do
	check_item "$n" "${expected[n]}"
done
check_item End "${expected[14]}"
