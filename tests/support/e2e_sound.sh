#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sound helpers for end-to-end tests, sourced after e2e_lib.sh: record the test sink's monitor as
# raw 16-bit mono samples and measure what was heard. Callers set RATE and RECORDER="".
: "${QUENMOR_TEST_SINK:?a test sound sink; run under scripts/with-desktop.sh}"
: "${RATE:=22050}"
: "${RECORDER:=}"

# start_recording <file>: records the sink's monitor as raw 16-bit mono samples.
start_recording() {
  parec -d "$QUENMOR_TEST_SINK.monitor" --format=s16le --rate=$RATE --channels=1 \
    --latency-msec=20 >"$1" 2>>"$E2E_WORK/parec.log" &
  RECORDER=$!
  wait_for 30 test -s "$1" || fail "nothing comes from the sink's monitor"
}
stop_recording() { kill "$RECORDER" 2>/dev/null; wait "$RECORDER" 2>/dev/null; RECORDER=""; }
raw() { echo -t raw -r $RATE -e signed -b 16 -c 1 "$1"; }
# The RMS amplitude (0..1) of a recording, and the seconds between its first and last sound.
rms_of() { sox $(raw "$1") -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}'; }
heard_seconds() {
  sox $(raw "$1") -n silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse stat 2>&1 |
    awk '/Length \(seconds\)/ {print $3}'
}
# True when the last half second of the recording is silent and something was heard before.
sound_over() {
  local seconds total
  seconds=$(heard_seconds "$1"); total=$(sox $(raw "$1") -n stat 2>&1 | awk '/Length/ {print $3}')
  awk -v h="${seconds:-0}" -v t="${total:-0}" 'BEGIN { exit !(h > 0.3 && t > h + 0.5) }'
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }
between() { awk -v a="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(a >= lo && a <= hi) }'; }
balloon_up() { window_id "Merlin balloon"; }
balloon_gone() { ! balloon_up; }
