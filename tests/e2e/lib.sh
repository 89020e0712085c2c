# Helpers for the end-to-end tests, sourced by each tests/e2e/*_test.sh.
# They start the real program from $KESTROVA_BIN (or $KESTROVA_PROGRAM, when set, with $KESTROVA_BIN as
# its working directory) in the X server named by DISPLAY, drive it with real
# input through xdotool, and keep screenshots and the program's output in $KESTROVA_SHOTS/<test name>/.
# Under an X server without a window manager an engine window draws nothing until it has the input focus:
# give it with e2e_focus before expecting frames. Mouse clicks reach it either way.

set -euo pipefail

: "${KESTROVA_BIN:?KESTROVA_BIN must name the folder of the program}"
: "${KESTROVA_SHOTS:?KESTROVA_SHOTS must name the folder for screenshots}"
: "${DISPLAY:?DISPLAY must name an X server}"

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The test script, also when it sources this through a helper of its own.
E2E_NAME=$(basename "${BASH_SOURCE[-1]}" .sh)
E2E_SHOTS="$KESTROVA_SHOTS/$E2E_NAME"
E2E_LOG="$E2E_SHOTS/kestrova.log"
E2E_PID=""
# The system's python has python3-xlib; another python3 earlier in PATH may not.
E2E_PYTHON=/usr/bin/python3

rm -rf "$E2E_SHOTS"
mkdir -p "$E2E_SHOTS"

# Window captions of the program.
E2E_MENU_CAPTION='^Devozir Kestrova \(Irrlicht Engine v1\.8\.5\)$'
E2E_DEMO_CAPTION='^Devozir Kestrova( \(fps:[0-9]+\) Triangles:[0-9]+)?$'
E2E_RUNNING_CAPTION='^Devozir Kestrova \(fps:[0-9]+\) Triangles:[0-9]+$'

e2e_fail()
{
	echo "FAIL ($E2E_NAME): $*" >&2
	echo "Program output, screenshots: $E2E_SHOTS" >&2
	exit 1
}

e2e_note()
{
	echo "$E2E_NAME: $*"
}

# Whatever a failed test leaves running is ended, by its own process id.
e2e_cleanup()
{
	if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
		kill "$E2E_PID" 2>/dev/null || true
		wait "$E2E_PID" 2>/dev/null || true
	fi
}
trap e2e_cleanup EXIT

# Starts the program in the background from its own folder, where it finds Kestrova.zip, or the program
# KESTROVA_PROGRAM names from the folder KESTROVA_BIN.
# Now and then the X server refuses a new connection; the program then ends at once, and is started again.
e2e_launch()
{
	[ -z "$E2E_PID" ] || e2e_fail "the program is already running"
	local attempt i from
	for attempt in 1 2 3; do
		echo "--- launch" >>"$E2E_LOG"
		from=$(wc -l <"$E2E_LOG")
		cd "$KESTROVA_BIN"
		# Line by line, so the engine's messages are there while the program runs.
		stdbuf -oL "${KESTROVA_PROGRAM:-./kestrova}" >>"$E2E_LOG" 2>&1 &
		E2E_PID=$!
		cd - >/dev/null
		# Once the engine names its visual or renderer, the display was opened.
		for ((i = 0; i < 50; i++)); do
			tail -n +"$from" "$E2E_LOG" | grep -q "^Using " && return 0
			e2e_running || break
			sleep 0.1
		done
		if e2e_running || ! tail -n +"$from" "$E2E_LOG" | grep -q "Could not open display"; then
			return 0
		fi
		wait "$E2E_PID" || true
		E2E_PID=""
		e2e_note "the X server refused the program; starting it again"
	done
	e2e_fail "the X server refused the program three times"
}

# Starts the program as e2e_launch does, with SIGINT as a program started from a console has it: with job
# control on, a program started in the background keeps it; otherwise the shell has it ignore SIGINT.
e2e_launch_from_console()
{
	set -m
	e2e_launch
	set +m
}

# An ended program that the shell has not reaped yet is a zombie, and counts as ended.
e2e_running()
{
	local pid comm state
	[ -n "$E2E_PID" ] && read -r pid comm state _ 2>/dev/null <"/proc/$E2E_PID/stat" && [ "$state" != Z ]
}

# Ids of the visible windows whose caption matches the extended regular expression; none is no error.
e2e_windows()
{
	xdotool search --onlyvisible --name "$1" 2>/dev/null || true
}

e2e_caption()
{
	xdotool getwindowname "$1"
}

# Waits up to TIMEOUT seconds (default 10) for exactly one window with a matching caption and prints its id.
e2e_wait_window()
{
	local regex=$1 timeout=${2:-10} ids i
	for ((i = 0; i < timeout * 10; i++)); do
		ids=$(e2e_windows "$regex")
		if [ -n "$ids" ]; then
			[ "$(wc -l <<<"$ids")" -eq 1 ] || e2e_fail "more than one window matches $regex"
			echo "$ids"
			return 0
		fi
		e2e_running || e2e_fail "the program ended while waiting for a window matching $regex"
		sleep 0.1
	done
	e2e_fail "no window matching $regex within ${timeout}s"
}

# Waits up to TIMEOUT seconds (default 10) for the caption of window ID to match.
e2e_wait_caption()
{
	local id=$1 regex=$2 timeout=${3:-10} i
	for ((i = 0; i < timeout * 10; i++)); do
		e2e_caption "$id" 2>/dev/null | grep -Eq "$regex" && return 0
		sleep 0.1
	done
	e2e_fail "caption of window $id is '$(e2e_caption "$id" 2>/dev/null)', not matching $regex after ${timeout}s"
}

# Prints WIDTHxHEIGHT of window ID.
e2e_size()
{
	xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

e2e_focus()
{
	xdotool windowfocus --sync "$1"
}

# Starts the program, clicks "Starten" and waits up to SECONDS (default 15) for the demo window's
# frame-rate caption; sets demo to that window.
e2e_start_demo()
{
	e2e_launch
	e2e_click_start "${1:-15}"
}

# Clicks "Starten" in the menu once it shows and waits up to SECONDS for the demo window's frame-rate
# caption; sets demo to that window.
e2e_click_start()
{
	local menu
	menu=$(e2e_wait_window "$E2E_MENU_CAPTION")
	e2e_click "$menu" 240 235
	demo=$(e2e_wait_window "$E2E_DEMO_CAPTION" 15)
	e2e_focus "$demo"
	e2e_wait_caption "$demo" "$E2E_RUNNING_CAPTION" "$1"
}

# Clicks the left button at X, Y inside window ID.
e2e_click()
{
	xdotool mousemove --sync --window "$1" "$2" "$3" click 1
}

# Presses and releases keys (xdotool key names) in the window that has the focus.
e2e_key()
{
	xdotool key --delay 80 "$@"
}

# Saves a screenshot of window ID as NAME.png and prints its path.
e2e_shot()
{
	local file="$E2E_SHOTS/$2.png"
	import -window "$1" "$file"
	echo "$file"
}

# Prints "R G B" (0 to 255) of the pixel at X, Y of a screenshot.
e2e_pixel()
{
	convert "$1" -crop "1x1+$2+$3" +repage -depth 8 -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}

# Takes screenshots of window ID as NAME.png until the pixel at X, Y reads RGB ("R G B"), for up to
# TIMEOUT seconds (default 10): a window that has just got the focus may not have drawn yet.
e2e_wait_pixel()
{
	local id=$1 name=$2 x=$3 y=$4 rgb=$5 timeout=${6:-10} file i
	for ((i = 0; i < timeout * 4; i++)); do
		file=$(e2e_shot "$id" "$name")
		[ "$(e2e_pixel "$file" "$x" "$y")" = "$rgb" ] && return 0
		sleep 0.25
	done
	e2e_fail "pixel $x,$y of $file reads $(e2e_pixel "$file" "$x" "$y"), not $rgb"
}

# Prints how many pixels of two screenshots differ by more than FUZZ percent (default 5).
e2e_differing_pixels()
{
	compare -metric AE -fuzz "${3:-5}%" "$1" "$2" null: 2>&1 || true
}

# Takes three screenshots of the demo window half a second apart with nothing steered, and sets quiet to how
# many pixels change between two of them (breathing figure, tram far off) and still to the last one. Frames
# reach the X server in bands, so one screenshot may catch a frame half drawn: of the two pairs the smaller
# change counts.
e2e_measure_quiet()
{
	local first again later
	first=$(e2e_shot "$demo" scene)
	sleep 0.5
	again=$(e2e_shot "$demo" scene-again)
	sleep 0.5
	still=$(e2e_shot "$demo" scene-still)
	quiet=$(e2e_differing_pixels "$first" "$again")
	later=$(e2e_differing_pixels "$again" "$still")
	[ "$later" -lt "$quiet" ] && quiet=$later
	e2e_note "nothing steered: $quiet pixels changed"
}

# Fails unless more than FLOOR pixels differ between the screenshots BEFORE and AFTER of steering WHAT.
e2e_expect_change()
{
	local what=$1 before=$2 after=$3 floor=$4 changed
	changed=$(e2e_differing_pixels "$before" "$after")
	e2e_note "$what changed $changed pixels"
	[ "$changed" -gt "$floor" ] || e2e_fail "$what changed only $changed pixels, not more than $floor"
}

# Fails if more than CEILING pixels differ between the screenshots BEFORE and AFTER of WHAT standing still.
e2e_expect_still()
{
	local what=$1 before=$2 after=$3 ceiling=$4 changed
	changed=$(e2e_differing_pixels "$before" "$after")
	e2e_note "$what changed $changed pixels"
	[ "$changed" -le "$ceiling" ] || e2e_fail "$what changed $changed pixels, more than $ceiling"
}

# Sends window ID what a window manager sends on a click on its close box.
e2e_close_box()
{
	"$E2E_PYTHON" "$E2E_DIR/close_window.py" "$1"
}

# Fails unless window ID tells the desktop whose it is: the desktop entry's StartupWMClass as its class, the
# program's process id and this machine's name, and the baked icon, 64 x 64 pixels.
e2e_expect_desktop_window()
{
	local class icon
	class=$(sed -n 's/^StartupWMClass=//p' "$E2E_DIR/../../dist/kestrova.desktop.in")
	[ "$(xprop -id "$1" -notype WM_CLASS)" = "WM_CLASS = \"kestrova\", \"$class\"" ] ||
		e2e_fail "window $1: $(xprop -id "$1" -notype WM_CLASS), not the desktop entry's class $class"
	[ "$(xprop -id "$1" -notype _NET_WM_PID)" = "_NET_WM_PID = $E2E_PID" ] ||
		e2e_fail "window $1: $(xprop -id "$1" -notype _NET_WM_PID), not the program's $E2E_PID"
	[ "$(xprop -id "$1" -notype WM_CLIENT_MACHINE)" = "WM_CLIENT_MACHINE = \"$(hostname)\"" ] ||
		e2e_fail "window $1: $(xprop -id "$1" -notype WM_CLIENT_MACHINE), not $(hostname)"
	icon=$(xprop -id "$1" -notype 32c _NET_WM_ICON | cut -d, -f1-2)
	[ "$icon" = "_NET_WM_ICON = 64, 64" ] || e2e_fail "window $1 has no icon of 64 x 64 pixels: $icon"
}

# Tells whether the baked archive beside the program holds a file (names match without case or folder).
e2e_archive_has()
{
	"$E2E_PYTHON" - "$KESTROVA_BIN/Kestrova.zip" "$1" <<'EOF'
import os, sys, zipfile
try:
    names = zipfile.ZipFile(sys.argv[1]).namelist()
except (OSError, zipfile.BadZipFile):
    sys.exit(1)
sys.exit(0 if sys.argv[2].lower() in (os.path.basename(n).lower() for n in names) else 1)
EOF
}

# In the menu window MENU, picks item ITEM of the resolution list with the keyboard (Home, then Down ITEM
# times; "End" picks the last item), leaves "Vollbild" ticked when FULLSCREEN is "on" and unticks it
# otherwise, and clicks "Starten". Clicks go through the command that E2E_CLICKER names (default
# e2e_click), keys through E2E_KEY_SENDER's (default e2e_key).
e2e_start_from_menu()
{
	local item=$1 fullscreen=$2 menu=$3 click=${E2E_CLICKER:-e2e_click} keys=(Home) i
	# A click on the list's first item gives the list the keyboard.
	"$click" "$menu" 300 106
	if [ "$item" = End ]; then
		keys=(End)
	else
		for ((i = 0; i < item; i++)); do keys+=(Down); done
	fi
	"${E2E_KEY_SENDER:-e2e_key}" "${keys[@]}"
	[ "$fullscreen" = on ] || "$click" "$menu" 460 235
	"$click" "$menu" 240 235
}

# Ends the program one way: ESC, pressed with e2e_key or with the command that E2E_KEY_SENDER names, or
# SIGTERM, SIGINT or SIGHUP, sent to it.
e2e_end_program()
{
	case $1 in
	ESC) "${E2E_KEY_SENDER:-e2e_key}" Escape ;;
	SIG*) kill -s "${1#SIG}" "$E2E_PID" ;;
	esac
}

# The exit status that the shell must see after e2e_end_program WAY: 0 after ESC, 128 + the signal's number
# after a signal.
e2e_status_of()
{
	case $1 in
	ESC) echo 0 ;;
	SIG*) echo $((128 + $(kill -l "${1#SIG}"))) ;;
	esac
}

# Waits up to TIMEOUT seconds for the program to end with exit code CODE. While it waits, no window may
# match FORBIDDEN (an extended regular expression), if one is given. Not to be called in a subshell.
e2e_expect_exit()
{
	local code=$1 timeout=$2 forbidden=${3:-} i rc=0
	for ((i = 0; i < timeout * 10; i++)); do
		if [ -n "$forbidden" ] && [ -n "$(e2e_windows "$forbidden")" ]; then
			e2e_fail "a window matching $forbidden appeared"
		fi
		if ! e2e_running; then
			wait "$E2E_PID" || rc=$?
			E2E_PID=""
			[ "$rc" -eq "$code" ] || e2e_fail "the program ended with exit code $rc, not $code"
			return 0
		fi
		sleep 0.1
	done
	e2e_fail "the program did not end within ${timeout}s"
}
