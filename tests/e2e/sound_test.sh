# What the demo plays, recorded through OpenAL Soft's wave back-end, which needs no sound card: each run
# plays an archive holding only the sounds it measures, so that the others do not cover them.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

program=$(realpath "${KESTROVA_PROGRAM:-$KESTROVA_BIN/kestrova}")
archive="$KESTROVA_BIN/Kestrova.zip"
touch "$E2E_LOG"

# A folder whose Kestrova.zip holds every picture and mesh but only the sounds named.
archive_with() {
	local folder="$E2E_SHOTS/$1"
	shift
	mkdir -p "$folder"
	"$E2E_PYTHON" - "$archive" "$folder/Kestrova.zip" "$@" <<'PY'
import sys, zipfile
source, target, keep = sys.argv[1], sys.argv[2], set(sys.argv[3:])
with zipfile.ZipFile(source) as z, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
    for info in z.infolist():
        if not info.filename.endswith(".wav") or info.filename in keep:
            out.writestr(info, z.read(info))
PY
	echo "$folder"
}

# Starts the demo from FOLDER, its sound written into FOLDER/played.wav. The menu plays nothing: the audio
# device opens with the demo.
start_recorded() {
	recording="$1/played.wav"
	# 16-bit stereo at 44.1 kHz, mixed every 256 frames (6 ms), so that a step starts within a few ms of
	# the frame that plays it.
	printf '[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\nperiod_size = 256\n[wave]\nfile = %s\n' \
		"$recording" >"$1/alsoft.conf"
	export ALSOFT_CONF="$1/alsoft.conf"
	log_from=$(($(wc -l <"$E2E_LOG") + 1))
	KESTROVA_BIN=$1 KESTROVA_PROGRAM=$program e2e_launch
	e2e_wait_window "$E2E_MENU_CAPTION" >/dev/null
	[ ! -e "$recording" ] || e2e_fail "the menu opened an audio device"
	e2e_click_start 20
}

# The lines of its own the program wrote since it was started last.
said() {
	tail -n +"$log_from" "$E2E_LOG" | grep '^kestrova:' || true
}

measure() {
	"$E2E_PYTHON" "$E2E_DIR/recording.py" "$recording" "$@"
}

# Arithmetic on decimals.
calc() {
	echo "scale=3; $*" | bc
}

# Seconds into the recording now: the back-end writes what it mixes as it goes, after a header of 68 bytes,
# 4 bytes a frame.
now() {
	calc "($(stat -c %s "$recording") - 68) / 176400"
}

# Holds a key down for that many seconds.
hold() {
	xdotool keydown "$1"
	sleep "$2"
	xdotool keyup "$1"
}

# A measure of the last second recorded.
last_second() {
	local to
	to=$(now)
	measure "$1" "$(calc "$to - 1")" "$to"
}

end_demo() {
	e2e_key Escape
	e2e_expect_exit 0 10
}

# True when the decimal A is at least B.
at_least() {
	[ "$(echo "$1 >= $2" | bc)" = 1 ]
}

steps=(step_cobbles1.wav step_cobbles2.wav step_cobbles3.wav step_asphalt1.wav step_asphalt2.wav step_asphalt3.wav
	step_lawn1.wav step_lawn2.wav step_lawn3.wav)

# Standing, the figure makes no steps; walking, a step sounds at each of the walking loop's four foot
# contacts, every 0.2 s (frames 29, 34, 39 and 44 of a loop of 20 frames at 25 a second), and none once it
# stands again. A step starts on the first frame drawn after its contact: half of them line up with the
# loop within 30 ms; on a loaded machine a frame now and then comes late, and its step with it. Below 30
# frames a second the frames themselves lie too far apart for that, and it is only noted.
folder=$(archive_with steps "${steps[@]}" car_engine.wav)
start_recorded "$folder"
started=$(now)
sleep 1.5
walked_from=$(now)
xdotool keydown Down
sleep 1.2
fps=$(e2e_caption "$demo" | sed -E 's/.*fps:([0-9]+).*/\1/')
sleep 1.2
xdotool keyup Down
walked_to=$(now)
sleep 1.2
stood_to=$(now)

# The sounds left out are named, in one line.
[ "$(said)" = "kestrova: sounds missing or damaged in Kestrova.zip, played without: tram_hum.wav, tram_bell.wav, fountain.wav, air.wav" ] ||
	e2e_fail "it said: $(said)"
# The engine starts with the first frame drawn, with an onset of its own.
idle=$(measure onsets "$(calc "$started + 0.3")" "$walked_from")
[ -z "$idle" ] || e2e_fail "steps while standing at $idle s"
read -r count median worst < <(measure grid "$walked_from" "$walked_to" 0.2)
expected=$(calc "($walked_to - $walked_from) / 0.2")
e2e_note "walking ${walked_from}-${walked_to} s at $fps fps: $count steps of $expected contacts, $median ms" \
	"off them in the median, $worst ms at most"
# A frame that comes a step late plays two at once, heard as one.
at_least "$count" "$(calc "$expected * 0.5")" || e2e_fail "only $count steps in $expected contacts"
at_least "$(calc "$expected + 2")" "$count" || e2e_fail "$count steps in $expected contacts"
if at_least "$fps" 30; then
	at_least 30 "$median" || e2e_fail "steps $median ms off the walking loop's contacts in the median"
else
	e2e_note "too few frames a second to tell how steps line up with the walking loop"
fi
late=$(measure onsets "$(calc "$walked_to + 0.3")" "$stood_to")
[ -z "$late" ] || e2e_fail "steps after the figure stopped, at $late s"

# The car's engine idles at its lowest pitch, rises as W speeds the car up, and sounds the same at the same
# speed backwards.
idle_pitch=$(last_second pitch)
e2e_key w w
sleep 1.5
forward_pitch=$(last_second pitch)
e2e_key s s s s
sleep 1.5
backward_pitch=$(last_second pitch)
end_demo
e2e_note "engine: $idle_pitch Hz at rest, $forward_pitch Hz forwards, $backward_pitch Hz backwards"
at_least "$forward_pitch" "$(calc "$idle_pitch * 1.3")" || e2e_fail "the engine did not rise with W"
at_least "$(calc "$backward_pitch + 3")" "$forward_pitch" && at_least "$(calc "$forward_pitch + 3")" "$backward_pitch" ||
	e2e_fail "the engine sounds otherwise backwards"

# A fountain is louder close up than across the square: the figure walks back from its start, then forward
# to the fountain's basin.
folder=$(archive_with fountain fountain.wav)
start_recorded "$folder"
hold Down 1.2
sleep 1.2
far=$(last_second level)
hold Up 4
sleep 1.2
near=$(last_second level)
end_demo
e2e_note "fountain: $far dB across the square, $near dB at its basin"
at_least "$near" "$(calc "$far + 4")" || e2e_fail "the fountain is not louder close up"

# The tram sets off with its bell as the demo starts, and hums as it runs. The camera, turned a little from
# its start, looks away from the track's start: the tram comes up behind the listener's right shoulder and
# passes on to the left, 6 s into its run.
folder=$(archive_with tram tram_hum.wav tram_bell.wav)
start_recorded "$folder"
xdotool mousemove_relative -- 360 0
sleep 0.5
turned=$(now)
sleep 1
early=$(measure balance "$turned" "$(calc "$turned + 1")")
bell=$(measure onsets 0 1.5)
while ! at_least "$(now)" 14; do sleep 0.5; done
end_demo
late=$(measure balance 13 14)
e2e_note "tram: the bell at $bell s; right ear against left $early dB at ${turned}-$(calc "$turned + 1") s, $late dB at 13-14 s"
[ -n "$bell" ] || e2e_fail "no bell as the tram set off"
at_least "$early" 3 || e2e_fail "the tram is not on the right as it comes up: $early dB"
at_least -3 "$late" || e2e_fail "the tram has not passed to the left: $late dB"

# All the sounds together; M silences them, and M again brings them back. Nothing is heard while the window
# is inactive (the focus on the root window), as nothing is drawn then. Silence is OpenAL's dither on 16
# bits, about -100 dB.
folder=$(archive_with all "${steps[@]}" car_engine.wav tram_hum.wav tram_bell.wav fountain.wav air.wav)
start_recorded "$folder"
sleep 1
e2e_key m
sleep 0.5
muted_from=$(now)
sleep 1
muted_to=$(now)
e2e_key m
sleep 1.5
again=$(last_second level)
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
sleep 0.5
inactive_from=$(now)
sleep 1
inactive_to=$(now)
e2e_focus "$demo"
sleep 1.5
active=$(last_second level)
end_demo
before=$(measure level 0.3 "$(calc "$muted_from - 0.7")")
muted=$(measure level "$muted_from" "$muted_to")
inactive=$(measure level "$inactive_from" "$inactive_to")
e2e_note "all sounds: $before dB, $muted dB with M, $again dB with M again; $inactive dB while the window" \
	"is inactive, $active dB active again"
at_least "$before" -40 || e2e_fail "the town is hardly heard: $before dB"
at_least -90 "$muted" || e2e_fail "M left $muted dB"
at_least "$again" -40 || e2e_fail "the sound did not come back with M: $again dB"
at_least -90 "$inactive" || e2e_fail "the inactive window played $inactive dB"
at_least "$active" -40 || e2e_fail "the sound did not come back with the focus: $active dB"
[ -z "$(said)" ] || e2e_fail "with every sound there it said: $(said)"

# An archive without any sound entry plays silence, without a word.
start_recorded "$(archive_with silent)"
sleep 1.5
end_demo
silence=$(measure level 0 "$(measure length)")
e2e_note "without sound entries: $silence dB"
at_least -90 "$silence" || e2e_fail "an archive without sounds played $silence dB"
[ -z "$(said)" ] || e2e_fail "an archive without sounds said: $(said)"
