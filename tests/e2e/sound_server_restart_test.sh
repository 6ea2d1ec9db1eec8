#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sound server killed in the middle of a speech and started again: the speech still ends, the
# program goes on, and the next Speak is heard. The test has a sound server of its own, so the
# desktop's stays up for the others.
source "$(dirname "$0")/../support/e2e_lib.sh"
RATE=22050
RECORDER=""
SOUND_PID=""
export QUENMOR_TEST_SINK=restart_sink
source "$(dirname "$0")/../support/e2e_sound.sh"
stop_sound_server() {
  [ -z "$SOUND_PID" ] || { kill -9 "$SOUND_PID" 2>/dev/null; wait "$SOUND_PID" 2>/dev/null; }
  SOUND_PID=""
}
trap 'stop_recording; stop_sound_server; e2e_cleanup' EXIT

# A null-sink server on a socket of the test's; anyone may connect, as the program has no cookie of
# this server's.
export PULSE_SERVER="unix:$E2E_WORK/pulse.sock"
start_sound_server() {
  mkdir -p "$E2E_WORK/pulse-home" "$E2E_WORK/pulse-run"
  chmod 700 "$E2E_WORK/pulse-run"
  HOME="$E2E_WORK/pulse-home" XDG_RUNTIME_DIR="$E2E_WORK/pulse-run" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
    -L "module-native-protocol-unix socket=$E2E_WORK/pulse.sock auth-anonymous=1" \
    -L "module-null-sink sink_name=$QUENMOR_TEST_SINK" -L "module-always-sink" \
    >>"$E2E_WORK/pulse.log" 2>&1 &
  SOUND_PID=$!
  wait_for 60 pactl info || fail "the test's sound server did not start: $(cat "$E2E_WORK/pulse.log")"
  pactl set-default-sink "$QUENMOR_TEST_SINK" >/dev/null 2>&1
}
heard_at_least() { at_least "$(heard_seconds "$1")" "$2"; }
# What the sound server had when a speech was not heard, for the failure's message.
sound_state() {
  echo "heard $(heard_seconds "$1") s; streams:"
  pactl list short sink-inputs 2>&1
  echo "sinks:"
  pactl list short sinks 2>&1
  tail -n 20 "$E2E_WORK/pulse.log" "$E2E_WORK/parec.log" 2>&1
}

start_sound_server
start_and_find_windows
set_control_text "${CONTROL_SPEAK_TEXT[@]}" \
  "A long sentence that goes on while the sound server is stopped and started again, and then on a little longer."
start_recording "$E2E_WORK/before.raw"
click_control "${CONTROL_SPEAK[@]}"
wait_for 60 heard_at_least "$E2E_WORK/before.raw" 0.3 || fail "the first speech was not heard"
stop_recording
stop_sound_server
start_sound_server
wait_for 120 balloon_gone || fail "the speech cut off by the sound server never ended"
kill -0 "$E2E_PID" 2>/dev/null || fail "the program ended when the sound server went"

set_control_text "${CONTROL_SPEAK_TEXT[@]}" "Heard again."
start_recording "$E2E_WORK/after.raw"
click_control "${CONTROL_SPEAK[@]}"
wait_for 60 balloon_up || fail "no balloon for the speech after the sound server came back"
wait_for 60 heard_at_least "$E2E_WORK/after.raw" 0.3 ||
  fail "the speech after the sound server came back was not heard: $(sound_state "$E2E_WORK/after.raw")"
wait_for 60 balloon_gone || fail "the speech after the sound server came back never ended"
stop_recording
rms=$(rms_of "$E2E_WORK/after.raw")
at_least "$rms" 0.02 || fail "the speech after the sound server came back is near silence (RMS $rms)"
echo "the sound server killed mid-speech and started again: the next Speak was heard (RMS $rms)"
