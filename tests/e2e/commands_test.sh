#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The character's replies are heard: "About..." from its pop-up menu says three lines, each in a
# balloon of its own, the first showing the program's name; an added "What's Time?" says one.
# The credit labels are pictured for the eye.
source "$(dirname "$0")/../support/e2e_lib.sh"

: "${QUENMOR_TEST_SINK:?a test sound sink; run under scripts/with-desktop.sh}"
SHOTS=${E2E_SHOTS:-$E2E_WORK}
RATE=22050
RECORDER=""
WATCHER=""

source "$(dirname "$0")/../support/e2e_sound.sh"

# The balloon is one window for all of a character's speeches, shown and hidden for each:
# watching it for unmaps counts the balloons that have come and gone.
watch_balloon() {
  xev -id "$1" -event structure >"$2" 2>&1 &
  WATCHER=$!
}
stop_watching() { kill "$WATCHER" 2>/dev/null; wait "$WATCHER" 2>/dev/null; WATCHER=""; }
balloons_gone() { grep -c '^UnmapNotify' "$1"; }
at_least_gone() { [ "$(balloons_gone "$2")" -ge "$1" ]; }
trap 'stop_watching; stop_recording; e2e_cleanup' EXIT

# hear_reply <name> <key> <balloons> <recording>: chooses the entry and waits for its speeches.
hear_reply() {
  local name=$1 key=$2 balloons=$3 recording=$4
  start_recording "$recording"
  choose_from_menu "$key"
  wait_for 60 balloon_up || fail "$name: no balloon appeared"
  watch_balloon "$(balloon_up)" "$recording.events"
  if [ "$name" = About ]; then
    read -r bx by bw bh < <(window_geometry "$(balloon_up)")
    import -window root -crop "${bw}x${bh}+$bx+$by" +repage "$SHOTS/about_first_balloon.png"
  fi
  wait_for 180 at_least_gone "$balloons" "$recording.events" ||
    fail "$name: $(balloons_gone "$recording.events") of $balloons balloons came and went"
  wait_for 60 balloon_gone || fail "$name: a balloon stays up"
  wait_for 30 sound_over "$recording" || fail "$name: the sound did not end"
  stop_recording
  stop_watching
  local gone rms heard
  gone=$(balloons_gone "$recording.events"); rms=$(rms_of "$recording")
  heard=$(heard_seconds "$recording")
  echo "$name: $gone balloons, RMS $rms, heard ${heard}s"
  [ "$gone" -eq "$balloons" ] || fail "$name: $gone balloons, expected $balloons"
  at_least "$rms" 0.02 || fail "$name: the recording is near silence (RMS $rms)"
}

start_and_find_windows
wait_for 60 balloon_gone || fail "a balloon is up before anything was said"

# The About reply: the description, the tagline and the author line, one after another.
hear_reply About a 3 "$E2E_WORK/about.raw"
# Three sentences of a dozen words or more take a voice several seconds.
at_least "$(heard_seconds "$E2E_WORK/about.raw")" 3 || fail "About: too little was heard"

# Add Command registers "TimeCommand" from the fields (Commands frame at 6000,2160).
click_twips "$main" $((6000 + 2040 + 952)) $((2160 + 2040 + 175))
hear_reply Time t 1 "$E2E_WORK/time.raw"

# The credit labels below the right column, for the eye: blue, underlined links.
read -r wx wy _ _ < <(window_geometry "$main")
import -window root -crop "284x30+$((wx + 6000 / 15 - 5))+$((wy + 4740 / 15 - 4))" +repage \
  "$SHOTS/credit_labels.png"
