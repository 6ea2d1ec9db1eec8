#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The character is heard: Speak in each of the four languages and Play of a WAV file are recorded
# from the test sound server's sink, and the balloon fills while the words are said.
source "$(dirname "$0")/../support/e2e_lib.sh"

: "${QUENMOR_TEST_SINK:?a test sound sink; run under scripts/with-desktop.sh}"
SHOTS=${E2E_SHOTS:-$E2E_WORK}
RATE=22050
RECORDER=""

source "$(dirname "$0")/../support/e2e_sound.sh"
now() { date +%s.%N; }

# The program's working folder holds the sample that "Play wav/lwv" plays (txtPlay: sample.wav).
mkdir -p "$E2E_WORK/cwd"
sox -n -r 22050 -c 1 -b 16 "$E2E_WORK/cwd/sample.wav" synth 1.5 sine 440 vol 0.5 ||
  fail "sox could not make the sample"
start_and_find_windows
wait_for 60 balloon_gone || fail "a balloon is up before anything was said"

# Controls of the Speaking frame (at 120,2520): the language list, Speak, Play.
list_x=$((120 + 2400 + 1615)); list_y=$((2520 + 240 + 165))
speak_x=$((120 + 4320 + 650)); speak_y=$((2520 + 600 + 175))
play_x=$speak_x; play_y=$((2520 + 960 + 175))

select_language() { pick_from_list "$1" click_twips "$main" $list_x $list_y; }

languages=("English (GB)" "English (US)" "Russian (RU)" "Turkish (TR)")
for index in 0 1 2 3; do
  name=${languages[$index]}
  select_language "$index"
  # The Speaking frame as it was when Speak was clicked, for the eye: the chosen language shows.
  read -r wx wy _ _ < <(window_geometry "$main")
  import -window root -crop "390x122+$((wx + 120 / 15))+$((wy + 2520 / 15))" +repage \
    "$SHOTS/speech_language$index.png"
  recording="$E2E_WORK/speech$index.raw"
  start_recording "$recording"
  click_twips "$main" $speak_x $speak_y
  wait_for 60 balloon_up || fail "$name: no balloon appeared"
  shown_at=$(now)
  # Pictures while the balloon is up; the middle one is kept as the mid-sentence view.
  shots=0
  while balloon_up >/dev/null 2>&1; do
    [ $index -eq 0 ] && screenshot "$E2E_WORK/during$shots.png" && shots=$((shots + 1))
    [ $shots -ge 40 ] && break
    sleep 0.1
  done
  wait_for 120 balloon_gone || fail "$name: the balloon never went away"
  gone_at=$(now)
  wait_for 30 sound_over "$recording" || fail "$name: the sound did not end after the balloon"
  stop_recording
  balloon_s=$(awk -v a="$shown_at" -v b="$gone_at" 'BEGIN { printf "%.2f", b - a }')
  rms=$(rms_of "$recording"); heard=$(heard_seconds "$recording")
  echo "$name: RMS $rms, heard ${heard}s, balloon up ${balloon_s}s"
  at_least "$rms" 0.02 || fail "$name: the recording is near silence (RMS $rms)"
  # The speech lasts as long as the balloon that shows its words (the balloon comes with the first
  # word and goes with the last sound), give or take the sound server's latency.
  between "$heard" "$(awk -v b="$balloon_s" 'BEGIN { print b * 0.6 - 0.3 }')" \
    "$(awk -v b="$balloon_s" 'BEGIN { print b * 1.2 + 0.5 }')" ||
    fail "$name: heard ${heard}s of speech while the balloon was up ${balloon_s}s"
  # "Enter speak text here!" takes a voice one to four seconds.
  between "$heard" 0.8 5 || fail "$name: heard ${heard}s of speech for four words"
  if [ $index -eq 0 ]; then
    [ $shots -gt 0 ] || fail "no picture was taken while the balloon was up"
    cp "$E2E_WORK/during$((shots / 2)).png" "$SHOTS/speech_mid_sentence.png"
  fi
done

recording="$E2E_WORK/play.raw"
start_recording "$recording"
click_twips "$main" $play_x $play_y
wait_for 60 sound_over "$recording" || fail "Play: the sample was not heard"
stop_recording
rms=$(rms_of "$recording"); heard=$(heard_seconds "$recording")
echo "Play sample.wav: RMS $rms, heard ${heard}s"
at_least "$rms" 0.05 || fail "Play: the recording is near silence (RMS $rms)"
between "$heard" 1.3 1.8 || fail "Play: heard ${heard}s of a 1.5 s tone"
