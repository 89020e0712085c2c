# The body of soak.sh, run with the end-to-end helpers; see there.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/sanitizer_env.sh"

# A freed block waits in the sanitizer's quarantine (256 MB by default) before it is used again, so the
# resident memory would grow until the quarantine is full; a small one is full within the first minute.
export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
run="$E2E_SHOTS/run"
mkdir -p "$run"
ln -sf "$(cd "$KESTROVA_BIN" && pwd)/Kestrova.zip" "$run/Kestrova.zip"
kestrova_wrapper "$(cd "$KESTROVA_BIN" && pwd)/kestrova" >"$run/kestrova"
chmod +x "$run/kestrova"
KESTROVA_BIN=$run

no_report()
{
	local report
	report=$(grep -m1 -E 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$E2E_LOG" || true)
	[ -z "$report" ] || e2e_fail "sanitizer report: $report"
}

# Starts the program and clicks "Starten"; sets demo to the demo's window once it shows the loading text.
start_demo()
{
	e2e_launch
	local menu
	menu=$(e2e_wait_window "$E2E_MENU_CAPTION" 30)
	e2e_click "$menu" 240 235
	demo=$(e2e_wait_window "$E2E_DEMO_CAPTION" 30)
}

for way in escape closebox; do
	start_demo
	e2e_focus "$demo"
	e2e_caption "$demo" | grep -Eq "$E2E_RUNNING_CAPTION" && e2e_fail "the scene was built before the $way test could act"
	e2e_shot "$demo" "loading-$way" >/dev/null
	if [ $way = escape ]; then e2e_key Escape; else e2e_close_box "$demo"; fi
	e2e_expect_exit 0 60
	no_report
	e2e_note "$way while loading: exit code 0, no sanitizer report"
done

start_demo
e2e_focus "$demo"
e2e_wait_caption "$demo" "$E2E_RUNNING_CAPTION" 60
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
RANDOM=$KESTROVA_SOAK_SEED
keys=(Up Down Left Right w a s d KP_Add KP_Subtract)
declare -A held=()
samples="$E2E_SHOTS/rss.txt"
: >"$samples"
start=$SECONDS
next_sample=0 next_focus=60
while ((SECONDS - start < KESTROVA_SOAK_SECONDS)); do
	e2e_running || e2e_fail "the program ended during the soak"
	now=$((SECONDS - start))
	if ((now >= next_sample)); then
		echo "$now $(awk '/^VmRSS:/ { print $2 }' "/proc/$E2E_PID/status")" >>"$samples"
		next_sample=$((next_sample + 10))
	fi
	if ((now >= next_focus)); then
		# The focus goes to the root window and comes back: the demo pauses, then draws on.
		xdotool windowfocus "$root"
		sleep 2
		e2e_focus "$demo"
		next_focus=$((next_focus + 60))
	fi
	case $((RANDOM % 6)) in
	0 | 1)
		key=${keys[RANDOM % ${#keys[@]}]}
		if [ -n "${held[$key]:-}" ]; then
			xdotool keyup "$key"
			unset "held[$key]"
		else
			xdotool keydown "$key"
			held[$key]=1
		fi
		;;
	2 | 3) xdotool mousemove_relative -- $((RANDOM % 81 - 40)) $((RANDOM % 41 - 20)) ;;
	4) [ $((RANDOM % 8)) -ne 0 ] || e2e_key Tab ;;
	5) sleep 0.$((RANDOM % 4 + 1)) ;;
	esac
	sleep 0.05
done
for key in "${!held[@]}"; do
	xdotool keyup "$key"
done
e2e_note "after ${KESTROVA_SOAK_SECONDS}s: $(e2e_caption "$demo")"
e2e_shot "$demo" soak-end >/dev/null
e2e_key Escape
e2e_expect_exit 0 120
no_report

# Resident memory from the first minute on: the sample at 60 s against the largest one after it.
read -r first largest last < <(awk '$1 >= 60 { if (!n++) f = $2; if ($2 > m) m = $2; l = $2 } END { print f, m, l }' "$samples")
growth=$(echo "scale=2; 100 * ($largest - $first) / $first" | bc)
e2e_note "resident memory: ${first} kB at 60 s, largest ${largest} kB after, ${last} kB at the end: +${growth}%"
(($(echo "$growth < 5" | bc))) || e2e_fail "resident memory grew by ${growth}% after the first minute"
e2e_note "soak passed: no crash, exit code 0, no sanitizer report"
