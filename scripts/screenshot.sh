#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a screenshot of the program's window with Merlin speaking and Bramble and Sprocket beside
# him, on a private X desktop (Xvfb, a window manager and a compositing manager), and crops it to
# the window and the characters. The window loads one character at a time, so two more copies of
# the program load Bramble and Sprocket from their windows' fields and put their windows away.
#
#   scripts/screenshot.sh [--scale N | --dpi N] [--program PATH] OUT.png
#
# --scale 2 runs the program with QT_SCALE_FACTOR=2; --dpi 192 gives the X screen 192 DPI and
# sets Xft.dpi, which Qt reads as the desktop's scale. Default: build/quenmor at 96 DPI.
set -euo pipefail

scale=1 dpi=96 program="$(cd "$(dirname "$0")/.." && pwd)/build/quenmor" out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) scale=$2; shift 2 ;;
    --dpi) dpi=$2; shift 2 ;;
    --program) program=$2; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "screenshot.sh: unknown option $1" >&2; exit 2 ;;
    *) out=$1; shift ;;
  esac
done
[ -n "$out" ] || { echo "usage: scripts/screenshot.sh [--scale N | --dpi N] OUT.png" >&2; exit 2; }
program=$(realpath -m "$program")
[ -x "$program" ] || { echo "screenshot.sh: no program at $program (run make build)" >&2; exit 1; }
out=$(realpath -m "$out")

state=$(mktemp -d /tmp/quenmor-shot.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$state"
}
trap cleanup EXIT INT TERM

wait_for() {  # wait_for <seconds> <command...>
  local deadline=$((SECONDS + $1)); shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

# The screen grows with the scale, so the window and the characters fit as they would, the three
# characters side by side to the right of the window.
factor=$(( scale > dpi / 96 ? scale : dpi / 96 ))
exec 3>"$state/display"
Xvfb -displayfd 3 -dpi "$dpi" -screen 0 "$((1600 * factor))x$((1024 * factor))x24" -nolisten tcp -noreset \
  >"$state/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
wait_for 20 test -s "$state/display" || { cat "$state/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$state/display")"
[ "$dpi" -ne 96 ] && echo "Xft.dpi: $dpi" | xrdb -merge
openbox --sm-disable >"$state/openbox.log" 2>&1 &
pids+=($!)
xcompmgr >"$state/xcompmgr.log" 2>&1 &
pids+=($!)
wait_for 20 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"

window_id() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 | grep .; }
geometry() {  # x y width height of a window's client area, in screen pixels
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# The visible window titled $1 of process $2.
window_of() { xdotool search --all --onlyvisible --pid "$2" --name "^$1\$" 2>/dev/null | head -n1 | grep .; }

# Clicks and typing at points given in twips inside the window (it is 10185 twips wide).
click_at() { xdotool mousemove --sync $((wx + $1 * ww / 10185)) $((wy + $2 * ww / 10185)) click 1; }
type_at() { click_at "$1" "$2"; xdotool key --clearmodifiers ctrl+a; xdotool type --delay 5 "$3"; }
place_at() {  # X Cord, Y Cord, Set Cordinats, in the service's units
  type_at 7440 1495 "$1"
  type_at 9360 1495 "$2"
  click_at 7072 1855
}

# Starts a copy of the program and waits for its window (wx, wy, ww, wh) and its Merlin.
start_copy() {
  mkdir -p "$state/cwd"
  (cd "$state/cwd" && QT_SCALE_FACTOR="$scale" exec "$program") >>"$state/program.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  wait_for 60 window_of Quenmor "$pid" || { cat "$state/program.log" >&2; echo "no window" >&2; exit 1; }
  wait_for 60 window_of Merlin "$pid" || { cat "$state/program.log" >&2; echo "no Merlin" >&2; exit 1; }
  win=$(window_of Quenmor "$pid")
  # The window manager frames and centres the window after it maps: wait until it stays put.
  local before=""
  until [ "$before" = "$(geometry "$win")" ]; do before=$(geometry "$win"); sleep 0.5; done
  read -r wx wy ww wh < <(geometry "$win")
}

# Bramble and Sprocket, each from a copy of the program: Unload Agent, the character's file and
# name in Agent File and Agent Name, Load Agent, placed beside where Merlin will stand.
offset=0
for name in Bramble Sprocket; do
  start_copy
  left_units=$(( (wx + ww + 24 * factor) / factor )) top_units=$(( (wy + 120 * factor) / factor ))
  click_at 5090 415
  wait_for 60 sh -c "! xdotool search --all --onlyvisible --pid $pid --name '^Merlin\$'" ||
    { echo "Merlin stayed in the copy for $name" >&2; exit 1; }
  type_at 2250 415 "$name.acs"
  type_at 2250 775 "$name"
  click_at 3770 415
  wait_for 60 window_of "$name" "$pid" || { cat "$state/program.log" >&2; echo "no $name" >&2; exit 1; }
  offset=$((offset + 132))
  place_at "$((left_units + offset))" "$((top_units + 4))"
  xdotool windowminimize "$win"
  wait_for 20 sh -c "! xdotool search --all --onlyvisible --pid $pid --name '^Quenmor\$'" || true
done

start_copy

# Merlin to the right of the window (X Cord, Y Cord, Set Cordinats; in the service's units, which
# are the screen's pixels divided by the scale), then Speak a line long enough to photograph.
place_at "$(( (wx + ww + 24 * factor) / factor ))" "$(( (wy + 120 * factor) / factor ))"
type_at 2305 3295 "Hello! I am Merlin. Press the buttons and I will speak, think, move and wave."
click_at 5090 3295
wait_for 30 window_of "Merlin balloon" "$pid" || { echo "no balloon" >&2; exit 1; }
sleep 2  # the words come in one by one; the picture is better with a few of them

# Crop to the window, the character and its balloon, with a margin.
left=$wx top=$wy right=$((wx + ww)) bottom=$((wy + wh))
for name in Merlin "Merlin balloon" Bramble Sprocket; do
  id=$(window_id "$name") || continue
  read -r x y w h < <(geometry "$id")
  left=$((x < left ? x : left)); top=$((y < top ? y : top))
  right=$((x + w > right ? x + w : right)); bottom=$((y + h > bottom ? y + h : bottom))
done
margin=$((16 * factor))
left=$((left > margin ? left - margin : 0)); top=$((top > 2 * margin ? top - 2 * margin : 0))
import -window root -crop "$((right - left + margin))x$((bottom - top + margin))+$left+$top" \
  +repage -strip "$out"
echo "$out: window ${ww}x${wh} at $wx,$wy"
