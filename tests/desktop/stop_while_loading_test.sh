# A stop signal while the demo builds its scene: from a city of 600 000 triangles, well-formed and slow to
# load for its size alone, the scene takes seconds, and the main thread reads no signal meanwhile. SIGTERM,
# SIGINT and SIGHUP there, with the display switched to the demo's full-screen mode, end the program within
# a second by the signal, and the desktop has its mode back.
source "$(dirname "$0")/lib.sh"

program=$(cd "$KESTROVA_BIN" && pwd)/kestrova
run="$E2E_SHOTS/run"
mkdir -p "$run"
"$E2E_PYTHON" - "$KESTROVA_BIN/Kestrova.zip" "$run/Kestrova.zip" "$E2E_DIR/../fuzz" <<'CITY' || e2e_fail "could not make the slow city"
import sys, zipfile
source, out, fuzz = sys.argv[1:]
sys.path.insert(0, fuzz)
import meshes
city = meshes.three_ds_city(30, 20000)
with zipfile.ZipFile(source) as src, zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as dst:
    for info in src.infolist():
        dst.writestr(info.filename, city if info.filename == "map3.3ds" else src.read(info))
CITY
ln -sf "$program" "$run/kestrova"
KESTROVA_BIN=$run

mapfile -t listed < <("$KESTROVA_VIDEO_MODES" menu)
for case in "7 SIGTERM" "10 SIGINT" "14 SIGHUP"; do
	read -r item way <<<"$case"
	desktop_start "$item" on
	demo=$(e2e_wait_window "$E2E_DEMO_CAPTION" 15)
	during=$(desktop_mode)
	# Well into the scene's build, which takes seconds more.
	sleep 1
	caption=$(e2e_caption "$demo")
	[[ ! $caption =~ $E2E_RUNNING_CAPTION ]] || e2e_fail "the slow city was built within a second"
	start=$(date +%s%N)
	e2e_end_program "$way"
	e2e_expect_exit "$(e2e_status_of "$way")" 10
	elapsed=$((($(date +%s%N) - start) / 1000000))
	after=$(desktop_mode)
	e2e_note "loading, item $item, $way: mode during $during, after $after, ended in $elapsed ms with $(e2e_status_of "$way")"
	[ "$during" = "${listed[item]}" ] || e2e_fail "item $item is ${listed[item]}, but the display showed $during"
	[ "$elapsed" -le 1000 ] || e2e_fail "$way during the load took $elapsed ms to end the program"
	[ "$after" = "$DESKTOP_MODE" ] || e2e_fail "after $way during the load the display is left at $after"
done
