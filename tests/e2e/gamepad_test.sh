# The demo played with a gamepad through the engine's own joystick code, the pad being a preloaded stand-in
# (fake_pad.cpp) fed joystick records through a FIFO: the left stick walks as far as the arrow key in the
# same time, the right stick turns the camera, which then stays still, the triggers zoom, the D-pad starts,
# steers and stops the car, Back shows and hides the map, a brushed Start does nothing, unplugging mid-walk
# stops the figure and leaves the keyboard working, and Start held ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"

: "${KESTROVA_FAKE_PAD:?KESTROVA_FAKE_PAD must name the stand-in pad library}"
fifo="$E2E_SHOTS/pad"
mkfifo "$fifo"
# Every program the test starts gets the stand-in; it answers only an open of /dev/input/js0, which only
# the demo makes.
export KESTROVA_TEST_PAD=$fifo LD_PRELOAD=$KESTROVA_FAKE_PAD

# Writes one Linux joystick record, js_event: time, value, type, number, little-endian. Straight from the
# shell, so that a control is held as long as a key is between xdotool's keydown and keyup.
record()
{
	local value=$(($3 & 0xffff)) low high type number
	printf -v low '\\x%02x' $((value & 255))
	printf -v high '\\x%02x' $((value >> 8))
	printf -v type '\\x%02x' "$1"
	printf -v number '\\x%02x' "$2"
	printf "\\x00\\x00\\x00\\x00$low$high$type$number" >&3
}

# pad axis NUMBER VALUE | pad button NUMBER 0|1 | pad rest | pad unplug
pad()
{
	local i
	case $1 in
	axis) record 2 "$2" "$3" ;;
	button) record 1 "$2" "$3" ;;
	# Sticks and D-pad in the middle, the triggers let go, as the kernel reports a pad to a new reader.
	rest)
		for i in 0 1 3 4 6 7; do record $((0x82)) $i 0; done
		for i in 2 5; do record $((0x82)) $i -32767; done
		for ((i = 0; i < 11; i++)); do record $((0x81)) $i 0; done
		;;
	unplug) record $((0x40)) 0 0 ;;
	esac
}

# Holds one pad control at VALUE for SECONDS, then lets it go to REST.
hold_pad()
{
	local kind=$1 number=$2 value=$3 seconds=$4 rest=${5:-0}
	pad "$kind" "$number" "$value"
	sleep "$seconds"
	pad "$kind" "$number" "$rest"
	sleep 0.3
}

# Cells of 20 x 20 pixels that differ by more than 10 % between two screenshots: a view shifted by a few
# pixels over the cobbles changes few of them, a walk of some steps most.
coarse_difference()
{
	convert "$1" -scale 40x30 "$E2E_SHOTS/coarse-a.png"
	convert "$2" -scale 40x30 "$E2E_SHOTS/coarse-b.png"
	e2e_differing_pixels "$E2E_SHOTS/coarse-a.png" "$E2E_SHOTS/coarse-b.png" 10
}

# Prints "X Y" of where the car's dark red body shows in a screenshot, as the mean of its pixels; fails
# when too few show for a place. Its red is darker and purer than the figure's shirt and the barriers'.
car_at()
{
	convert "$1" -depth 8 ppm:- | "$E2E_PYTHON" -c '
import sys, numpy
data = sys.stdin.buffer.read()
magic, width, height, top, pixels = data.split(maxsplit=4)
rgb = numpy.frombuffer(pixels, dtype=numpy.uint8).reshape(int(height), int(width), 3).astype(numpy.int32)
red, green, blue = rgb[..., 0], rgb[..., 1], rgb[..., 2]
ys, xs = numpy.nonzero((red > 40) & (red < 160) & (6 * green < red) & (4 * blue < red))
if len(xs) < 50:
    sys.exit("the car is not in view: %d of its pixels" % len(xs))
print(round(xs.mean()), round(ys.mean()))
' || e2e_fail "no car in $1"
}

# Prints "X Y", the way the car went in the view from one screenshot to a later one.
car_way()
{
	local x0 y0 x1 y1
	read -r x0 y0 < <(car_at "$1")
	read -r x1 y1 < <(car_at "$2")
	echo "$((x1 - x0)) $((y1 - y0))"
}
# Degrees from the way X0 Y0 to the way X1 Y1, clockwise in the view.
turn()
{
	awk -v x0="$1" -v y0="$2" -v x1="$3" -v y1="$4" \
		'BEGIN { printf "%d", atan2(x0 * y1 - y0 * x1, x0 * x1 + y0 * y1) * 45 / atan2(1, 1) }'
}

e2e_start_demo 15
exec 3<>"$fifo"
grep -q "Found joystick 0, 8 axes, 11 buttons 'Kestrova test pad'" "$E2E_LOG" ||
	e2e_fail "the engine did not find the pad"
pad rest
sleep 1

e2e_measure_quiet
floor=$((quiet * 4 + 20000))

# Forward by the arrow key and back by the stick for as long: the figure stands where it started, and the
# view with it.
xdotool keydown Up
sleep 1.5
xdotool keyup Up
sleep 0.3
walked=$(e2e_shot "$demo" walked-by-key)
hold_pad axis 1 32767 1.5
back=$(e2e_shot "$demo" back-by-stick)
away=$(coarse_difference "$still" "$walked")
home=$(coarse_difference "$still" "$back")
e2e_note "walked by the key: $away of 1200 cells changed; back by the stick: $home"
[ "$away" -gt 200 ] || e2e_fail "the arrow key walked too little: $away cells"
[ "$home" -lt $((away / 3)) ] || e2e_fail "the stick walked back another way than the key: $home of $away cells"

hold_pad axis 5 32767 1 -32767
closer=$(e2e_shot "$demo" zoomed-in)
e2e_expect_change "zooming in with the right trigger" "$back" "$closer" "$floor"
hold_pad axis 2 32767 1 -32767
further=$(e2e_shot "$demo" zoomed-out)
e2e_expect_change "zooming out with the left trigger" "$closer" "$further" "$floor"

hold_pad button 6 1 0.2
map=$(e2e_shot "$demo" map)
e2e_expect_change "showing the map with Back" "$further" "$map" 100000
hold_pad button 6 1 0.2
unmapped=$(e2e_shot "$demo" map-hidden)
e2e_expect_change "hiding the map with Back" "$map" "$unmapped" 100000

# The car stands to the figure's right: turn the camera towards it, a little past, as the car drives off
# to the right, start it with the D-pad, stop it again.
xdotool mousemove_relative -- 320 0
sleep 0.3
xdotool mousemove_relative -- 420 0
sleep 0.5
parked=$(e2e_shot "$demo" car-parked)
# One step of speed: slow enough that the car stays in view while it is steered.
hold_pad axis 7 -32767 0.2
sleep 1
driven=$(e2e_shot "$demo" car-driven)
e2e_expect_change "driving the car with the D-pad" "$parked" "$driven" $((quiet * 4 + 5000))
# Steered by the D-pad, the car turns its way on the ground, and so its way across the view: right, the
# way it drives up the view bends clockwise; left as long again, back.
read -r straight_x straight_y < <(car_way "$parked" "$driven")
hold_pad axis 6 32767 1.2
from=$(e2e_shot "$demo" car-steered-right)
sleep 0.8
read -r right_x right_y < <(car_way "$from" "$(e2e_shot "$demo" car-steered-right-on)")
hold_pad axis 6 -32767 1.2
from=$(e2e_shot "$demo" car-steered-left)
sleep 0.8
read -r left_x left_y < <(car_way "$from" "$(e2e_shot "$demo" car-steered-left-on)")
right=$(turn "$straight_x" "$straight_y" "$right_x" "$right_y")
left=$(turn "$right_x" "$right_y" "$left_x" "$left_y")
e2e_note "the car's way across the view: $straight_x,$straight_y straight on," \
	"$right_x,$right_y steered right ($right degrees), $left_x,$left_y steered left ($left degrees)"
[ "$right" -ge 30 ] || e2e_fail "D-pad right turned the car's way by $right degrees"
[ "$left" -le -30 ] || e2e_fail "D-pad left turned the car's way by $left degrees"
hold_pad axis 7 32767 0.2
sleep 0.3
stopped=$(e2e_shot "$demo" car-stopped)
sleep 0.5
stands=$(e2e_shot "$demo" car-stands)
e2e_expect_still "the car stopped with the D-pad" "$stopped" "$stands" $((quiet * 2 + 2000))
xdotool mousemove_relative -- -320 0
sleep 0.3
xdotool mousemove_relative -- -420 0
sleep 0.3

# The stick turns the camera a step each frame, as far as the frame rate takes it: last, so that the car
# above is found where the mouse's turn, which goes by pixels, puts it.
unturned=$(e2e_shot "$demo" unturned)
pad axis 3 32767
sleep 0.5
pad axis 3 3000
sleep 0.3
turned=$(e2e_shot "$demo" turned)
e2e_expect_change "turning with the right stick" "$unturned" "$turned" "$floor"
sleep 0.5
rested=$(e2e_shot "$demo" turned-rested)
e2e_expect_still "the stick resting off-centre" "$turned" "$rested" $((quiet * 2 + 2000))
pad axis 3 0

hold_pad button 7 1 0.3
e2e_running || e2e_fail "a brushed Start ended the program"

# Unplugged while the stick walks: the figure stops, and the arrow keys walk on.
pad axis 1 -32767
sleep 0.5
pad unplug
sleep 0.5
gone=$(e2e_shot "$demo" unplugged)
sleep 0.5
stays=$(e2e_shot "$demo" unplugged-later)
e2e_expect_still "the figure after the pad was unplugged" "$gone" "$stays" $((quiet * 2 + 2000))
xdotool keydown Down
sleep 1
xdotool keyup Down
sleep 0.3
keys=$(e2e_shot "$demo" keys-after-unplug)
e2e_expect_change "walking by key after the pad was unplugged" "$stays" "$keys" "$floor"
e2e_key Escape
e2e_expect_exit 0 10 "$E2E_MENU_CAPTION"

# Start held for a second ends the program.
exec 3>&-
rm -f "$fifo"
mkfifo "$fifo"
e2e_start_demo 15
exec 3<>"$fifo"
pad rest
pad button 7 1
e2e_expect_exit 0 10 "$E2E_MENU_CAPTION"
e2e_note "Start held ends the program with exit code 0"
