#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for end-to-end tests: start the real program on the test desktop, find its windows with
# X tools, press its buttons with xdotool, wait for conditions with generous limits.
set -uo pipefail

# With E2E_DESKTOP set (mutter, xfwm4, ...) the test runs on a private desktop of its own with that
# window manager instead of the one it was started on.
if [ -n "${E2E_DESKTOP:-}" ] && [ "${QUENMOR_DESKTOP:-}" != "$E2E_DESKTOP" ]; then
  QUENMOR_DESKTOP=$E2E_DESKTOP exec "$(dirname "${BASH_SOURCE[0]}")/../../scripts/with-desktop.sh" \
    bash "$0" "$@"
fi

: "${QUENMOR:?path of build/quenmor}"
: "${DISPLAY:?an X display; run under scripts/with-desktop.sh}"

E2E_WORK=$(mktemp -d /tmp/quenmor-e2e.XXXXXX)
E2E_PID=""
E2E_COMPOSITOR_PID=""

e2e_cleanup() {
  if [ -n "$E2E_PID" ]; then kill "$E2E_PID" 2>/dev/null; wait "$E2E_PID" 2>/dev/null; fi
  [ "${E2E_BUS:-0}" = 1 ] && stop_private_bus
  if [ -n "$E2E_COMPOSITOR_PID" ]; then kill "$E2E_COMPOSITOR_PID" 2>/dev/null; fi
  rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$E2E_WORK/program.log" ] && sed 's/^/  program: /' "$E2E_WORK/program.log" >&2
  [ -f "$E2E_WORK/bus/daemon.log" ] && sed 's/^/  service: /' "$E2E_WORK/bus/daemon.log" >&2
  exit 1
}

# wait_for <seconds> <command...>: retries the command until it succeeds.
wait_for() {
  local limit=$1; shift
  local deadline=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

# A desktop background that is neither black nor the character's colours, so a window that failed
# to be see-through shows.
xsetroot -solid '#6a8caf' 2>/dev/null

# With E2E_COMPOSITOR=1 a compositing manager runs, so the character window uses real per-pixel
# alpha; without it the program falls back to a shape mask.
if [ "${E2E_COMPOSITOR:-0}" = 1 ]; then
  xcompmgr >/dev/null 2>&1 &
  E2E_COMPOSITOR_PID=$!
  wait_for 30 bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null && xdpyinfo >/dev/null' || true
fi

# With E2E_BUS=1 the window runs as a client of the session service (quenmor --bus) on a private
# bus whose first call starts the build's quenmor-service, which then draws the characters.
E2E_PROGRAM_OPTIONS=()
if [ "${E2E_BUS:-0}" = 1 ]; then
  : "${QUENMOR_SERVICE:?path of build/quenmor-service}"
  source "$(dirname "${BASH_SOURCE[0]}")/../support/private_bus.sh"
  start_private_bus "$QUENMOR_SERVICE" "$E2E_WORK/bus" || fail "the private session bus did not start"
  E2E_PROGRAM_OPTIONS=(--bus)
fi

# "r g b" of the screen at x, y.
pixel_at() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- | awk 'NR == 2 {
    gsub(/[()]/, " ", $2); split($2, c, ","); print c[1] + 0, c[2] + 0, c[3] + 0 }'
}

# Starts the program from an empty folder, so nothing is found by accident in the working folder.
start_program() {
  mkdir -p "$E2E_WORK/cwd"
  (cd "$E2E_WORK/cwd" && exec "$QUENMOR" "${E2E_PROGRAM_OPTIONS[@]}" "$@") >"$E2E_WORK/program.log" 2>&1 &
  E2E_PID=$!
}

# Starts the program (as start_program) and waits for its main window and the character window;
# their ids land in $main and $merlin.
start_and_find_windows() {
  start_program "$@"
  wait_for 60 window_id Quenmor || fail "the main window never appeared"
  wait_for 60 window_id Merlin || fail "the character window never appeared"
  main=$(window_id Quenmor)
  merlin=$(window_id Merlin)
  # The main window centres its frame once the window manager has put one round it; clicks
  # placed by its position wait for that.
  wait_for 60 frame_centred "$main" || echo "the main window's frame is not centred" >&2
  # On the bus the character is drawn by the service, not by the window's program.
  if [ "${E2E_BUS:-0}" = 1 ]; then
    local service_pid
    service_pid=$(private_bus_service_pid)
    [ -n "$service_pid" ] || fail "--bus: no service runs on the private bus"
    xdotool search --pid "$service_pid" --name '^Merlin$' >/dev/null 2>&1 ||
      fail "--bus: the character window is not the service's"
  fi
}

# The id of the visible top-level window whose title is exactly $1.
window_id() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    echo "$id"; return 0
  done
  return 1
}

# "x y width height" of a window, its client area in root coordinates (xwininfo is right where
# xdotool's geometry is shifted by the window manager's frame).
window_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# The window's frame, title bar included, as "x y width height": the client area widened by the
# window manager's _NET_FRAME_EXTENTS (left, right, top, bottom).
frame_geometry() {
  local extents left right top bottom x y w h
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$extents" ] || return 1
  IFS=, read -r left right top bottom <<<"$extents"
  read -r x y w h < <(window_geometry "$1")
  echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}
# The work area of the desktop: "x y width height", the window manager's, or the whole screen
# where it names none (kwin_x11 without panels).
work_area() {
  local area
  area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  if [ -n "$area" ]; then
    awk -F, '{print $1, $2, $3, $4}' <<<"$area"
  else
    xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print 0, 0, w, h}'
  fi
}
# Whether the frame's centre is the work area's, to the pixel that an odd size leaves over.
frame_centred() {
  local fx fy fw fh ax ay aw ah
  read -r fx fy fw fh < <(frame_geometry "$1") || return 1
  read -r ax ay aw ah < <(work_area)
  local dx=$((2 * fx + fw - 2 * ax - aw)) dy=$((2 * fy + fh - 2 * ay - ah))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}

# Clicks at a point given in twips inside the main window's client area (15 twips a pixel).
click_twips() {
  local win=$1 x_twips=$2 y_twips=$3
  read -r wx wy _ _ < <(window_geometry "$win")
  xdotool mousemove --sync $((wx + x_twips / 15)) $((wy + y_twips / 15)) click 1
}

# The main window's controls as twips inside it: the Global frame (at 120,0), the Animation frame
# (at 120,1080) and the Speak row.
CONTROL_CHARACTER_FILE=($((120 + 1320 + 810)) $((240 + 175)))
CONTROL_AG_NAME=($((120 + 1320 + 810)) $((600 + 175)))
CONTROL_LOAD=($((120 + 3000 + 650)) $((240 + 175)))
CONTROL_UNLOAD=($((120 + 4320 + 650)) $((240 + 175)))
CONTROL_LIST=($((120 + 2160 + 1030)) $((1080 + 600 + 165)))
CONTROL_ANIMATE=($((120 + 4320 + 650)) $((1080 + 600 + 175)))
CONTROL_SPEAK_TEXT=(2305 3295)
CONTROL_SPEAK=($((120 + 4320 + 650)) $((2520 + 600 + 175)))

# Clicks a control of the main window ($main), and types a new text into a field of it.
click_control() { click_twips "$main" "$1" "$2"; }
set_control_text() {
  click_control "$1" "$2"
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 20 "$3"
}

# Whether a drop-down list of the program has its list on screen: the list is a popup window named
# and classed after the program alone ("quenmor", where the main window is "Quenmor"), made at the
# first opening and left unmapped while closed.
drop_down_open() {
  local id
  for id in $(xwininfo -root -children | awk '/"quenmor": \("quenmor" "quenmor"\)/ {print $1}'); do
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' && return 0
  done
  return 1
}
drop_down_closed() { ! drop_down_open; }

# pick_from_list <entry> <command that clicks the list...>: opens the drop-down list with the
# command, closes it again and steps to the entry (0 is the first) with the keyboard, each key once
# the list has taken the last, so none reaches the list while it opens or closes.
pick_from_list() {
  local entry=$1 step
  shift
  "$@"
  wait_for 30 drop_down_open || fail "the drop-down list did not open"
  xdotool key Escape
  wait_for 30 drop_down_closed || fail "the drop-down list did not close"
  xdotool key Home
  for ((step = 0; step < entry; step++)); do xdotool key Down; done
}

# choose_from_menu <key>: right-clicks the character and picks a menu entry by its access key.
choose_from_menu() {
  read -r cx cy cw ch < <(window_geometry "${merlin:?}")
  xdotool mousemove --sync $((cx + cw / 2)) $((cy + ch / 2)) click 3
  wait_for 30 menu_open || fail "the character's pop-up menu did not open"
  xdotool key "$1"
}
# A pop-up menu is the program's one visible window that the window manager does not manage:
# menu_window prints its id.
menu_window() {
  local id
  for id in $(xdotool search --onlyvisible --class quenmor 2>/dev/null); do
    xwininfo -id "$id" | grep -q 'Override Redirect State: yes' && echo "$id" && return 0
  done
  return 1
}
menu_open() { menu_window >/dev/null; }
menu_closed() { ! menu_open; }

# Reads the root window's picture into a PNG.
screenshot() { import -window root "$1"; }
