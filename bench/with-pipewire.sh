#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with a private PipeWire sound server in place of the desktop's PulseAudio:
# pipewire, its session manager and its PulseAudio server (pipewire-pulse) on a private session
# bus, with a null sink as the default; exports PULSE_SERVER and QUENMOR_TEST_SINK as
# scripts/with-desktop.sh does. Everything started here is stopped on exit.
#   bench/with-pipewire.sh COMMAND...
set -uo pipefail
for tool in pipewire pipewire-pulse wireplumber dbus-run-session pactl; do
  command -v "$tool" >/dev/null || { echo "with-pipewire: no $tool" >&2; exit 3; }
done
if [ -z "${QUENMOR_PIPEWIRE_INNER:-}" ]; then
  state=$(mktemp -d /tmp/quenmor-pipewire.XXXXXX)
  trap 'rm -rf "$state"' EXIT
  mkdir -p "$state/home" "$state/run"
  chmod 700 "$state/run"
  HOME="$state/home" XDG_RUNTIME_DIR="$state/run" QUENMOR_PIPEWIRE_INNER=1 \
    dbus-run-session -- bash "$0" "$@"
  exit $?
fi
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
trap cleanup EXIT INT TERM
log=$XDG_RUNTIME_DIR/pipewire.log
pipewire >>"$log" 2>&1 & pids+=($!)
sleep 0.3
wireplumber >>"$log" 2>&1 & pids+=($!)
pipewire-pulse >>"$log" 2>&1 & pids+=($!)
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
for _ in $(seq 1 200); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.05
done
if ! pactl info >/dev/null 2>&1; then
  echo "with-pipewire: the PipeWire PulseAudio server did not start:" >&2; cat "$log" >&2; exit 1
fi
pactl load-module module-null-sink sink_name=quenmor_sink >/dev/null
for _ in $(seq 1 100); do
  pactl list short sinks 2>/dev/null | grep -q quenmor_sink && break
  sleep 0.05
done
pactl set-default-sink quenmor_sink >/dev/null 2>&1 || true
export QUENMOR_TEST_SINK=quenmor_sink
"$@"
