# Failures at start-up say what went wrong and end with exit code 1: without an X display, and without a
# readable Kestrova.zip in the working directory. Each leaves one line on standard error and nothing
# else of the program's own; with the archive at fault no engine device is made, so no window opens
# and the engine writes nothing (it names itself whenever it makes a device).
source "$(dirname "$0")/lib.sh"

program=$(cd "$KESTROVA_BIN" && pwd)/kestrova

# Runs the program in FOLDER with the environment changes given; sets rc, out and err.
run_in()
{
	local folder=$1
	shift
	rc=0
	(cd "$folder" && env "$@" "$program" >"$E2E_SHOTS/out" 2>"$E2E_SHOTS/err") || rc=$?
	out=$(cat "$E2E_SHOTS/out")
	err=$(cat "$E2E_SHOTS/err")
}

expect_one_line()
{
	local what=$1 line=$2
	[ "$rc" -eq 1 ] || e2e_fail "$what: exit code $rc, not 1"
	[ "$err" = "$line" ] || e2e_fail "$what: standard error reads '$err', not '$line'"
}

run_in "$KESTROVA_BIN" -u DISPLAY
expect_one_line "no DISPLAY" "kestrova: no X display to open a window on; check DISPLAY"
grep -q "Could not open display" <<<"$out" || e2e_fail "no DISPLAY: the engine did not try to open one: $out"
e2e_note "no X display: exit code 1, '$err'"

# Each case: how to put the archive into the folder, and the line expected.
folder="$E2E_SHOTS/elsewhere"
baked="$KESTROVA_BIN/Kestrova.zip"
while IFS='|' read -r what make problem; do
	rm -rf "$folder"
	mkdir -p "$folder"
	(cd "$folder" && eval "$make")
	run_in "$folder"
	expect_one_line "archive $what" "kestrova: Kestrova.zip $problem"
	[ -z "$out" ] || e2e_fail "archive $what: the engine made a device and wrote '$out'"
	e2e_note "archive $what: exit code 1, '$err'"
done <<CASES
missing|:|not found in $folder
empty|: >Kestrova.zip|in $folder is not a readable zip archive
not a zip|head -c 100000 /dev/urandom >Kestrova.zip|in $folder is not a readable zip archive
a folder|mkdir Kestrova.zip|in $folder is not a readable zip archive
a dangling link|ln -s gone.zip Kestrova.zip|not found in $folder
CASES

# The same folder with the baked archive linked in passes the check and goes on to look for the display.
rm -rf "$folder"
mkdir -p "$folder"
ln -s "$baked" "$folder/Kestrova.zip"
run_in "$folder" -u DISPLAY
expect_one_line "archive linked in, no DISPLAY" "kestrova: no X display to open a window on; check DISPLAY"
e2e_note "archive linked in: the check passes"
