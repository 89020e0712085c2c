# One damaged-archive case: the program runs from a folder of its own beside a damaged copy of the baked
# archive, goes through the menu into the demo, draws frames with the map on, and ends with exit code 0 on
# ESC, with no sanitizer report; a damaged sound is left out, and the program names it in one line. When the archive itself is missing, empty or no zip, the program instead
# says so in one line naming the archive and the folder, opens no window and ends with exit code 1.
# Usage: damaged_case.sh CASE (see damage_archive.py); KESTROVA_BIN names the folder of the program and
# of the intact Kestrova.zip, KESTROVA_SHOTS the folder for this case's log and screenshots.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/sanitizer_env.sh"

case_name=${1:?usage: damaged_case.sh CASE}
program=$(cd "$KESTROVA_BIN" && pwd)/kestrova
run="$E2E_SHOTS/run"
mkdir -p "$run"
"$E2E_PYTHON" "$E2E_DIR/../robustness/damage_archive.py" "$KESTROVA_BIN/Kestrova.zip" "$run/Kestrova.zip" \
	"$case_name" || e2e_fail "could not make the damaged archive for $case_name"
kestrova_wrapper "$program" >"$run/kestrova"
# Without a sound card OpenAL opens no device, and the program reads no sound at all; its null back-end
# plays into nothing, so that the sounds are read.
case $case_name in
*.wav:*)
	export ALSOFT_DRIVERS=null
	sound=${case_name%%:*}
	;;
esac
chmod +x "$run/kestrova"
KESTROVA_BIN=$run

sanitizer_report()
{
	report=$(grep -m1 -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$E2E_LOG" || true)
	[ -z "$report" ] || e2e_fail "sanitizer report: $report"
}

case $case_name in
archive:missing | archive:empty | archive:notzip)
	e2e_launch
	e2e_expect_exit 1 30 "$E2E_MENU_CAPTION"
	folder=$(cd "$run" && pwd)
	if [ "$case_name" = archive:missing ]; then
		line="kestrova: Kestrova.zip not found in $folder"
	else
		line="kestrova: Kestrova.zip in $folder is not a readable zip archive"
	fi
	grep -qxF "$line" "$E2E_LOG" || e2e_fail "the program did not say '$line'"
	sanitizer_report
	e2e_note "$case_name: '$line', no window, exit code 1, no sanitizer report"
	exit 0
	;;
esac

# Now and then, under load, the X server refuses a connection; that says nothing about the case.
for try in 1 2 3; do
	e2e_launch
	for ((i = 0; i < 300; i++)); do
		menu=$(e2e_windows "$E2E_MENU_CAPTION")
		if [ -n "$menu" ] || ! e2e_running; then break; fi
		sleep 0.1
	done
	[ -z "$menu" ] || break
	e2e_running && e2e_fail "no menu window within 30 s"
	wait "$E2E_PID" || true
	E2E_PID=""
	tail -n 3 "$E2E_LOG" | grep -q "Could not open display" || e2e_fail "the program ended before its menu window"
	e2e_note "the X server refused the program a connection (try $try)"
done
[ -n "$menu" ] || e2e_fail "the X server refused the program a connection three times"
e2e_click "$menu" 240 235
demo=$(e2e_wait_window "$E2E_DEMO_CAPTION" 30)
e2e_focus "$demo"
for ((i = 0; i < 600; i++)); do
	e2e_caption "$demo" 2>/dev/null | grep -Eq "$E2E_RUNNING_CAPTION" && break
	e2e_running || e2e_fail "the program ended before its first frame: $(grep -m1 -E 'ERROR: |runtime error:' "$E2E_LOG")"
	sleep 0.1
done
[ "$i" -lt 600 ] || e2e_fail "no frame-rate caption within 60 s"
e2e_key Tab
sleep 1
e2e_shot "$demo" demo-map >/dev/null
e2e_key Escape
e2e_expect_exit 0 30
sanitizer_report
if [ -n "${sound:-}" ]; then
	line="kestrova: sounds missing or damaged in Kestrova.zip, played without: $sound"
	[ "$(grep -c '^kestrova: sounds' "$E2E_LOG")" = 1 ] && grep -qxF "$line" "$E2E_LOG" ||
		e2e_fail "the program did not say '$line' alone: $(grep -m2 '^kestrova: ' "$E2E_LOG")"
	e2e_note "$case_name: '$line'"
fi
e2e_note "$case_name: frames drawn, exit code 0, no sanitizer report"
