#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The character listens: a virtual microphone says "what is time" while the character listens,
# first after "Listen" from its pop-up menu, then while the middle button is held on it; each time
# the time reply is heard on the test sink. Then it hears an unrelated sentence and says it did not
# understand. Prints the time from the end of the words (and from the
# button's release) to the reply's balloon and to its first sound.
source "$(dirname "$0")/../support/e2e_lib.sh"

: "${QUENMOR_TEST_SINK:?a test sound sink; run under scripts/with-desktop.sh}"
SAY_RAW=${SAY_RAW:-$(dirname "$QUENMOR")/tools/say_raw/say_raw}
[ -x "$SAY_RAW" ] || fail "the speech tool $SAY_RAW is not built (target say_raw)"
SHOTS=${E2E_SHOTS:-$E2E_WORK}
RATE=22050
MIC_RATE=16000
CHUNK_BYTES=3200 # 100 ms at 16 kHz, 16-bit mono
RECORDER=""
WRITER=""
MIC_MODULE=""
OLD_SOURCE=""
MIDDLE_DOWN=""

# The sound server is shared by every test of the run: leave it as it was found.
listen_cleanup() {
  [ -n "$MIDDLE_DOWN" ] && xdotool mouseup 2
  [ -n "$WRITER" ] && kill "$WRITER" 2>/dev/null && wait "$WRITER" 2>/dev/null
  [ -n "$RECORDER" ] && kill "$RECORDER" 2>/dev/null && wait "$RECORDER" 2>/dev/null
  e2e_cleanup
  [ -n "$MIC_MODULE" ] && pactl unload-module "$MIC_MODULE" 2>/dev/null
  [ -n "$OLD_SOURCE" ] && pactl set-default-source "$OLD_SOURCE" 2>/dev/null
}
trap listen_cleanup EXIT

source "$(dirname "$0")/../support/e2e_sound.sh"
now() { echo "$EPOCHREALTIME"; }
seconds_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

# The program's visible windows that the window manager does not manage: the pop-up menu, and
# the listening tip, which is a tool tip.
unmanaged_window() {
  local id
  for id in $(xdotool search --onlyvisible --class quenmor 2>/dev/null); do
    xwininfo -id "$id" | grep -q 'Override Redirect State: yes' || continue
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP
    [ $? -eq $1 ] && echo "$id" && return 0
  done
  return 1
}
menu_open() { unmanaged_window 1; }
menu_closed() { ! menu_open; }
tip_up() { unmanaged_window 0; }
# Whether the tip says $1; each text it shows is noted in tips.log, for a failure to tell.
tip_says() {
  local tip name
  tip=$(tip_up) || return 1
  name=$(xprop -id "$tip" WM_NAME 2>/dev/null)
  [ "$name" = "$(tail -n 1 "$E2E_WORK/tips.log" 2>/dev/null)" ] || echo "$name" >>"$E2E_WORK/tips.log"
  grep -qF "\"$1\"" <<<"$name"
}
tip_gone() { ! tip_up; }

# The microphone: a pipe source that the writer below feeds in real time, made the default input
# before the program starts so that Qt finds it as the default device.
OLD_SOURCE=$(pactl get-default-source 2>/dev/null)
MIC_MODULE=$(pactl load-module module-pipe-source source_name=quenmor_mic \
  file="$E2E_WORK/mic.fifo" format=s16le rate=$MIC_RATE channels=1) ||
  fail "the sound server has no pipe source"
pactl set-default-source quenmor_mic || fail "the pipe source could not be made the default"

# The words, padded with quiet to whole chunks, and a chunk of faint noise for the quiet between.
"$SAY_RAW" "what is time" 1033 "$E2E_WORK/speech.raw" || fail "the voice could not say the words"
size=$(stat -c %s "$E2E_WORK/speech.raw")
truncate -s $(((size + CHUNK_BYTES - 1) / CHUNK_BYTES * CHUNK_BYTES)) "$E2E_WORK/speech.raw"
sox -n -r $MIC_RATE -b 16 -c 1 -e signed -t raw "$E2E_WORK/quiet.raw" synth 0.1 whitenoise vol 0.002
[ "$(stat -c %s "$E2E_WORK/quiet.raw")" -eq $CHUNK_BYTES ] || fail "the quiet chunk has the wrong size"

# Writes quiet to the microphone, 100 ms at a time on a real-time schedule; each time the file
# "say" appears it writes the words instead, removes "say" and notes in "said" when they ended.
feed_microphone() {
  local start_us=${EPOCHREALTIME/./} written_us=0 wait_us offset
  exec 7>"$E2E_WORK/mic.fifo"
  pace() {
    written_us=$((written_us + 100000))
    wait_us=$((start_us + written_us - ${EPOCHREALTIME/./}))
    [ $wait_us -gt 0 ] && sleep "$(printf '%d.%06d' $((wait_us / 1000000)) $((wait_us % 1000000)))"
  }
  while :; do
    if [ -e "$E2E_WORK/say" ]; then
      rm -f "$E2E_WORK/say"
      for ((offset = 0; offset < $(stat -c %s "$E2E_WORK/speech.raw"); offset += CHUNK_BYTES)); do
        dd if="$E2E_WORK/speech.raw" bs=$CHUNK_BYTES skip=$((offset / CHUNK_BYTES)) count=1 \
          status=none >&7
        pace
      done
      now >"$E2E_WORK/said.tmp" && mv "$E2E_WORK/said.tmp" "$E2E_WORK/said"
    fi
    cat "$E2E_WORK/quiet.raw" >&7
    pace
  done
}
feed_microphone &
WRITER=$!

start_and_find_windows
wait_for 60 balloon_gone || fail "a balloon is up before anything was said"

# Add Command registers "TimeCommand" with the voice text "What is Time" (Commands frame at
# 6000,2160).
click_twips "$main" $((6000 + 2040 + 952)) $((2160 + 2040 + 175))

# say_and_hear <name> <recording> <start> <stop>: starts listening with <start>, says the words once
# the tip shows "Listening…", runs <stop> after them and waits for the time reply.
say_and_hear() {
  local name=$1 recording=$2 start=$3 stop=$4
  rm -f "$E2E_WORK/said" "$E2E_WORK/released"
  start_recording "$recording"
  "$start"
  wait_for 30 tip_up || fail "$name: no listening tip appeared"
  touch "$E2E_WORK/say"
  wait_for 60 test -e "$E2E_WORK/said" || fail "$name: the words were never said"
  "$stop"
  wait_for 60 balloon_up || fail "$name: no reply after the words (the tip did not take them)"
  local replied_at
  replied_at=$(now)
  read -r tx ty tw th < <(window_geometry "$(tip_up)") &&
    import -window root -crop "${tw}x${th}+$tx+$ty" +repage "$SHOTS/listen_heard_$name.png"
  wait_for 60 balloon_gone || fail "$name: the reply's balloon stays up"
  wait_for 30 sound_over "$recording" || fail "$name: the reply's sound did not end"
  stop_recording
  local stopped_at rms heard sounded_at
  stopped_at=$(now)
  rms=$(rms_of "$recording"); heard=$(heard_seconds "$recording")
  # The recording ends when it was stopped (its start may be cut): its first sound lies as far
  # before that as the rest of it lasts.
  sounded_at=$(awk -v stop="$stopped_at" -v rest="$(sound_and_after_seconds "$recording")" \
    'BEGIN { printf "%.3f", stop - rest }')
  echo "$name: reply balloon $(seconds_between "$(cat "$E2E_WORK/said")" "$replied_at") s," \
    "first sound $(seconds_between "$(cat "$E2E_WORK/said")" "$sounded_at") s after the end of" \
    "the words; RMS $rms, heard ${heard}s"
  [ -e "$E2E_WORK/released" ] &&
    echo "$name: reply balloon $(seconds_between "$(cat "$E2E_WORK/released")" "$replied_at") s," \
      "first sound $(seconds_between "$(cat "$E2E_WORK/released")" "$sounded_at") s after the release"
  at_least "$rms" 0.02 || fail "$name: the reply is near silence (RMS $rms)"
  # "Time is 12:34:56" takes a voice a second or more.
  at_least "$heard" 0.8 || fail "$name: heard only ${heard}s of the reply"
  wait_for 30 tip_gone || fail "$name: the listening tip stays up"
}

# "Listen" from the pop-up menu, by its access key.
listen_from_menu() {
  read -r cx cy cw ch < <(window_geometry "$merlin")
  xdotool mousemove --sync $((cx + cw / 2)) $((cy + ch / 2)) click 3
  wait_for 30 menu_open || fail "the character's pop-up menu did not open"
  xdotool key l
  wait_for 30 menu_closed || fail "the pop-up menu stays open after Listen"
}
# The middle button held on the character; let go once the words were said.
press_middle_button() {
  read -r cx cy cw ch < <(window_geometry "$merlin")
  xdotool mousemove --sync $((cx + cw / 2)) $((cy + ch / 2)) mousedown 2
  MIDDLE_DOWN=1
}
release_middle_button() { xdotool mouseup 2; now >"$E2E_WORK/released"; MIDDLE_DOWN=""; }
# The seconds from a recording's first sound to its end.
sound_and_after_seconds() {
  sox $(raw "$1") -n silence 1 0.02 0.5% stat 2>&1 | awk '/Length \(seconds\)/ {print $3}'
}
nothing_more() { :; }

say_and_hear menu "$E2E_WORK/menu.raw" listen_from_menu nothing_more
say_and_hear middle_button "$E2E_WORK/middle.raw" press_middle_button release_middle_button

# An unrelated sentence is refused: the tip says so and no reply comes.
"$SAY_RAW" "banana bread is tasty" 1033 "$E2E_WORK/speech.raw" || fail "the voice could not say the sentence"
size=$(stat -c %s "$E2E_WORK/speech.raw")
truncate -s $(((size + CHUNK_BYTES - 1) / CHUNK_BYTES * CHUNK_BYTES)) "$E2E_WORK/speech.raw"
rm -f "$E2E_WORK/said"
listen_from_menu
wait_for 30 tip_up || fail "unrelated: no listening tip appeared"
touch "$E2E_WORK/say"
wait_for 60 test -e "$E2E_WORK/said" || fail "unrelated: the sentence was never said"
wait_for 60 tip_says "Didn't understand" ||
  fail "unrelated: the tip never said \"Didn't understand\"; it said: $(cat "$E2E_WORK/tips.log" 2>/dev/null); a reply's balloon: $(balloon_gone && echo none || echo up)"
balloon_gone || fail "unrelated: the sentence was taken for a command"
wait_for 30 tip_gone || fail "unrelated: the listening tip stays up"
balloon_gone || fail "unrelated: the sentence was taken for a command"
echo "unrelated: refused"
