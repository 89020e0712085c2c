# One benchmark run of the real program: through the start menu into the demo, then a fixed tour with real
# input, while the window caption is recorded. Called by bench/run.sh, which sets KESTROVA_BIN,
# KESTROVA_SHOTS and DISPLAY, and KESTROVA_BENCH_DEVICE (DRIVER:WIDTHxHEIGHT) with KESTROVA_BENCH_SHIM
# when the demo is to open with a driver or size that the menu cannot give under Xvfb; the environment's
# KESTROVA_BENCH_STENCIL passes through.
# Prints key=value lines: startup (seconds from the click on "Starten" to the first frame-rate caption),
# peak_rss_kb, renderer, and the files captions (time and caption a line) and phases (name, start, end).
source "$(dirname "$0")/../tests/e2e/lib.sh"

if [ -n "${KESTROVA_BENCH_DEVICE:-}" ]; then
	run="$E2E_SHOTS/run"
	mkdir -p "$run"
	ln -sf "$KESTROVA_BIN/Kestrova.zip" "$run/Kestrova.zip"
	printf '#!/bin/sh\nexport LD_PRELOAD="${LD_PRELOAD:+$LD_PRELOAD:}%s"\nexec "%s"\n' \
		"$KESTROVA_BENCH_SHIM" "$KESTROVA_BIN/kestrova" >"$run/kestrova"
	chmod +x "$run/kestrova"
	KESTROVA_BIN=$run
fi
captions="$E2E_SHOTS/captions.txt"
phases="$E2E_SHOTS/phases.txt"
: >"$phases"

e2e_launch
menu=$(e2e_wait_window "$E2E_MENU_CAPTION" 20)
e2e_focus "$menu"
if [ -z "${KESTROVA_BENCH_DEVICE:-}" ]; then
	# "OpenGL" is the third entry of the driver list: select the first, then step down twice.
	e2e_click "$menu" 550 108
	e2e_key Down Down
fi
# KESTROVA_BENCH_STENCIL=off unticks "Stencil Buffer", which is ticked at first.
[ "${KESTROVA_BENCH_STENCIL:-on}" = on ] || e2e_click "$menu" 460 275
xdotool mousemove --sync --window "$menu" 240 235
clicked=$EPOCHREALTIME
xdotool click 1

demo=""
while [ -z "$demo" ]; do
	demo=$(e2e_windows "$E2E_DEMO_CAPTION")
	e2e_running || e2e_fail "the program ended before the demo window opened"
	[ -n "$demo" ] || sleep 0.01
done
e2e_focus "$demo"
until e2e_caption "$demo" 2>/dev/null | grep -Eq "$E2E_RUNNING_CAPTION"; do
	e2e_running || e2e_fail "the program ended before the first frame-rate caption"
	sleep 0.01
done
captioned=$EPOCHREALTIME

xprop -id "$demo" -spy WM_NAME > >(while read -r line; do echo "$EPOCHREALTIME $line"; done >"$captions") &
spy=$!

phase()
{
	local name=$1 start=$EPOCHREALTIME
	shift
	"$@"
	echo "$name $start $EPOCHREALTIME" >>"$phases"
	[ -z "${KESTROVA_BENCH_SHOTS:-}" ] || e2e_shot "$demo" "$name" >/dev/null
}
# Each phase's input goes through one xdotool that reads its steps from standard input:
# a process started for every step would take a share of the two cores being measured.
# The helpers below print those steps.
hold()
{
	echo "keydown $1"
	echo "sleep $2"
	echo "keyup $1"
}
# The camera starts at yaw 270, looking towards -Z; the figure walks where it looks. At yaw 90 it looks
# across the market square towards the start of the tram track, at 148 along the avenue towards the east
# square. Mouse travel of the whole window's width turns it by 75 degrees; at most 100 pixels a frame.
width=800
[ -z "${KESTROVA_BENCH_DEVICE:-}" ] || width=$(sed 's/.*:\([0-9]*\)x.*/\1/' <<<"$KESTROVA_BENCH_DEVICE")
yaw_by()
{
	local pixels=$(($1 * width / 75)) step
	while ((pixels != 0)); do
		step=$((pixels > 100 ? 100 : pixels < -100 ? -100 : pixels))
		echo "mousemove_relative -- $step 0"
		echo "sleep 0.05"
		pixels=$((pixels - step))
	done
}
walk()
{
	{
		yaw_by -180
		hold Up 2.2
		yaw_by 58
		hold Up 5
	} | xdotool -
}
# Sixty small steps, a degree each to the right and a little downwards.
turn()
{
	local i
	for ((i = 0; i < 60; i++)); do
		echo "mousemove_relative -- $((width / 75)) -1"
		echo "sleep 0.1"
	done | xdotool -
}
zoom()
{
	{
		hold KP_Add 3
		hold KP_Subtract 3
	} | xdotool -
}
map()
{
	e2e_key Tab
	sleep 6
	e2e_key Tab
}

# Lets the first frame-rate reading, which spans the loading, pass.
sleep 3
phase stand sleep 6
phase walk walk
phase turn turn
phase zoom zoom
phase map map

peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$E2E_PID/status")
kill "$spy" 2>/dev/null || true
e2e_key Escape
e2e_expect_exit 0 20

echo "startup=$(echo "$captioned - $clicked" | bc)"
echo "peak_rss_kb=$peak"
echo "renderer=$(grep -m1 '^Using renderer:' "$E2E_LOG" | sed 's/^Using renderer: //')"
echo "captions=$captions"
echo "phases=$phases"
