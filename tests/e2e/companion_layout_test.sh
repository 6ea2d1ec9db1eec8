#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quenmor-companion through a change of screen layout: the screen split into two monitors gives
# the character its own place for that layout (the default one first, then where it was dragged),
# and the whole screen back gives back the place it had there. The drag, however quick, is told to
# the character's owner as DragFinished.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${QUENMOR_COMPANION:?path of build/quenmor-companion}"

export XDG_CONFIG_HOME="$E2E_WORK/config"
settings="$XDG_CONFIG_HOME/quenmor/companion.conf"
COMPANION_PID=""
MONITOR_PID=""
unsplit() { xrandr --delmonitor HALF1 >/dev/null 2>&1; xrandr --delmonitor HALF2 >/dev/null 2>&1; }
trap 'unsplit; [ -n "$COMPANION_PID" ] && kill "$COMPANION_PID"; [ -n "$MONITOR_PID" ] && kill "$MONITOR_PID"; e2e_cleanup' EXIT

read -r sw sh < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
half=$((sw / 2))
# Two monitors, one on each half. The first takes the screen's output, so that the server's own
# monitor of that output (the whole screen) goes away while they stand.
split() {
  local output
  output=$(xrandr | awk '/ connected/ { print $1; exit }')
  xrandr --setmonitor HALF1 "$half/169x$sh/270+0+0" "$output" >/dev/null &&
    xrandr --setmonitor HALF2 "$half/169x$sh/270+$half+0" none >/dev/null
}
monitors() { xrandr --listmonitors | head -n1 | awk '{ print $2 }'; }

# The whole screen's place, remembered from an earlier day.
whole_x=300 whole_y=200
mkdir -p "$(dirname "$settings")"
printf '[General]\nversion=1\ncharacter=Merlin.acs\n[places]\n0%%2C0%%2C%sx%s="%s,%s"\n' \
  "$sw" "$sh" "$whole_x" "$whole_y" >"$settings"

mkdir -p "$E2E_WORK/cwd"
(cd "$E2E_WORK/cwd" && exec "$QUENMOR_COMPANION") >"$E2E_WORK/program.log" 2>&1 &
COMPANION_PID=$!
wait_for 60 window_id Merlin || fail "the companion's character never appeared"
merlin=$(window_id Merlin)
at() { [ "$(window_geometry "$merlin" | cut -d' ' -f1,2)" = "$1 $2" ]; }
wait_for 60 at "$whole_x" "$whole_y" ||
  fail "the whole screen's place: the character is at $(window_geometry "$merlin"), not $whole_x $whole_y"

split_key="0%2C0%2C${half}x${sh}%3B${half}%2C0%2C${half}x${sh}"
# Split: a layout with no place of its own gives the default, the bottom right of the first
# monitor's work area.
split || fail "the screen could not be split into two monitors"
[ "$(monitors)" = 2 ] || fail "the split left $(monitors) monitors: $(xrandr --listmonitors)"
read -r _ ay _ ah < <(work_area)
default_x=$((half - 24 - 128)) default_y=$((ay + ah - 24 - 128))
wait_for 60 at "$default_x" "$default_y" ||
  fail "split: the character is at $(window_geometry "$merlin"), not $default_x $default_y"

# Dragged on the split screen: remembered for that layout alone. Right after the screens change
# the window manager may still be busy with them and let a drag go: then it is dragged again.
drag() {
  local x y w h step
  read -r x y w h < <(window_geometry "$merlin")
  grab_x=$((x + w / 2)) grab_y=$((y + h / 2))
  xdotool mousemove --sync "$grab_x" "$grab_y" mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --sync $((grab_x - 20 * step)) $((grab_y - 30 * step))
  done
  xdotool mouseup 1
  ! at "$x" "$y"
}
dbus-monitor --session "type='signal',member='DragFinished'" >"$E2E_WORK/signals.log" 2>&1 &
MONITOR_PID=$!
wait_for 60 grep -q "NameAcquired" "$E2E_WORK/signals.log"
wait_for 60 drag || fail "the drag did not move the character"
# Still, a moment, so the place read is where it stays.
wait_for 60 grep -qF "$split_key=" "$settings"
read -r split_x split_y _ < <(window_geometry "$merlin")
wait_for 60 grep -qF "$split_key=\"$split_x,$split_y\"" "$settings" ||
  fail "the split layout's place $split_x,$split_y was not remembered: $(cat "$settings")"
grep -qF "=\"$whole_x,$whole_y\"" "$settings" || fail "the whole screen's place was lost: $(cat "$settings")"
told_place() {
  [ "$(grep -A2 'member=DragFinished' "$E2E_WORK/signals.log" | awk '/int16/ { print $2 }' | tail -n2 | xargs)" = \
    "$split_x $split_y" ]
}
wait_for 60 told_place || fail "the drag was not told as DragFinished at $split_x,$split_y: $(cat "$E2E_WORK/signals.log")"

# The whole screen back: its own place back; split again: the dragged place.
unsplit
[ "$(monitors)" = 1 ] || fail "the monitors were not joined again: $(xrandr --listmonitors)"
wait_for 60 at "$whole_x" "$whole_y" ||
  fail "whole again: the character is at $(window_geometry "$merlin"), not $whole_x $whole_y"
split || fail "the screen could not be split again"
wait_for 60 at "$split_x" "$split_y" ||
  fail "split again: the character is at $(window_geometry "$merlin"), not $split_x $split_y"
unsplit
wait_for 60 at "$whole_x" "$whole_y" || fail "whole once more: $(window_geometry "$merlin")"
echo "companion layouts: the whole screen at $whole_x,$whole_y, the split one at $split_x,$split_y"
