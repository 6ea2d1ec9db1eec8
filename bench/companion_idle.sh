#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The companion's idle cost: wakeups a second and CPU of quenmor-companion while its character
# stands still, with its icon in an XEmbed tray and without a tray (its entries then on the
# character's menu), and with notifications read aloud and two shortcuts, measured as the bench
# measures the window (context switches of every thread).
#
#   scripts/with-desktop.sh bench/companion_idle.sh [BUILD_DIR] [SECONDS]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
idle_s=${2:-20}
source "$here/lib.sh"
source "$here/../tests/support/private_bus.sh"
work=$(mktemp -d /tmp/quenmor-companion-bench.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  stop_private_bus
  rm -rf "$work"
}
trap cleanup EXIT
start_private_bus "$build/quenmor-service" "$work/bus" || exit 1
export XDG_CONFIG_HOME="$work/config"
hz=$(getconf CLK_TCK)

measure() {  # what
  (cd "$work" && exec "$build/quenmor-companion") >"$work/companion.log" 2>&1 &
  local companion=$!
  wait_window Merlin >/dev/null || { echo "bench: no character appeared" >&2; return 1; }
  sleep 3  # the showing animation ends, the tray embeds the icon
  local ticks before after
  ticks=$(cpu_ticks "$companion"); thread_switches "$companion" >"$work/before"
  sleep "$idle_s"
  thread_switches "$companion" >"$work/after"
  local t=$(($(cpu_ticks "$companion") - ticks))
  local w
  w=$(wakeups_between "$work/before" "$work/after")
  join -a1 -a2 -e gone -o 0,1.2,2.2 "$work/before" "$work/after" |
    awk -v s="$idle_s" '$2 != $3 { printf "bench: companion, thread %s: %s → %s switches in %d s\n", $1, $2, $3, s }' >&2
  awk -v what="$1" -v t="$t" -v w="$w" -v s="$idle_s" -v hz="$hz" \
    'BEGIN { printf "companion idle %d s, %s: %.2f wakeups/s, cpu %.4f %%\n", s, what, w / s, 100 * t / hz / s }'
  kill "$companion"; wait "$companion" 2>/dev/null
  for _ in $(seq 1 100); do xdotool search --onlyvisible --name '^Merlin$' >/dev/null 2>&1 || break; sleep 0.1; done
}

measure "no tray"
trayer --edge top --align right --widthtype pixel --width 200 --height 32 --transparent false \
  >"$work/tray.log" 2>&1 &
pids+=($!)
wait_window panel >/dev/null
measure "XEmbed tray"
# Reading notifications (a monitor connection of its own on the bus) and both shortcuts grabbed.
mkdir -p "$XDG_CONFIG_HOME/quenmor"
printf '[General]\nversion=1\n[notifications]\nread=true\n[shortcuts]\nlisten=Ctrl+Alt+L\nspeak-selection=Ctrl+Alt+S\n' \
  >"$XDG_CONFIG_HOME/quenmor/companion.conf"
measure "XEmbed tray, reading notifications, two shortcuts"
