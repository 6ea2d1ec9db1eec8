#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quenmor-companion on a private bus: the default place on the first start, the dragged place
# after a restart, one character for a second start, start at log-in, quenmor-ctl --desktop
# speaking through the companion's window without moving it, a damaged settings file, the tray
# icon's menu, and the service killed under it.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${QUENMOR_COMPANION:?path of build/quenmor-companion}"
: "${QUENMOR_CTL:?path of build/quenmor-ctl}"

export XDG_CONFIG_HOME="$E2E_WORK/config"
settings="$XDG_CONFIG_HOME/quenmor/companion.conf"
autostart="$XDG_CONFIG_HOME/autostart/io.github.quenmor.Companion.desktop"
COMPANION_PID=""
TRAY_PID=""
stop_companion() {
  [ -n "$COMPANION_PID" ] || return 0
  kill "$COMPANION_PID" 2>/dev/null
  wait "$COMPANION_PID" 2>/dev/null
  COMPANION_PID=""
  wait_for 60 bash -c '! xdotool search --onlyvisible --name "^Merlin\$"' ||
    fail "the character stayed on the desktop after the companion quit"
}
# The window manager is left as the next test finds it: out of any move or menu the drags and
# menus here may have left it in, which would take the next test's clicks and menus.
release_window_manager() { xdotool key Escape mousemove 5 5 click 1 2>/dev/null; }
trap 'stop_companion; [ -n "$TRAY_PID" ] && kill "$TRAY_PID"; release_window_manager; e2e_cleanup' EXIT

start_companion() {
  mkdir -p "$E2E_WORK/cwd"
  (cd "$E2E_WORK/cwd" && exec "$QUENMOR_COMPANION") >"$E2E_WORK/program.log" 2>&1 &
  COMPANION_PID=$!
  wait_for 60 window_id Merlin || fail "the companion's character never appeared"
  merlin=$(window_id Merlin)
}
# The companion's icon in the tray: its window, mapped inside the tray's panel.
tray_icon() {
  local id
  for id in $(xdotool search --classname quenmor-companion 2>/dev/null); do
    xwininfo -id "$id" | grep -q "IsViewable" && xwininfo -id "$id" | grep -q "Width: 2[0-9]$" &&
      { echo "$id"; return 0; }
  done
  return 1
}
menu_open() {
  xdotool search --onlyvisible --classname quenmor-companion 2>/dev/null | grep -qv "^$icon\$"
}
menu_closed() { ! menu_open; }
# Keys sent before the menu holds the keyboard are lost, all of them: then the menu is still open,
# and is closed and opened again. $1 entries down from the first, then Return.
choose_entry() {
  xdotool key --delay 50 $(printf 'Down %.0s' $(seq 1 "$1")) Down Return
  wait_for 5 menu_closed && return 0
  xdotool key Escape
  wait_for 5 menu_closed
  return 1
}
# A click that comes before the icon is ready to answer is lost: clicked again after a while.
open_menu() {
  xdotool mousemove --window "$icon" 5 5 click 3
  wait_for 5 menu_open
}
merlin_windows() { xdotool search --onlyvisible --name '^Merlin$' 2>/dev/null | wc -l; }
at() { [ "$(window_geometry "$merlin" | cut -d' ' -f1,2)" = "$1 $2" ]; }

# An XEmbed tray, as many desktops' panels are.
trayer --edge top --align right --widthtype pixel --width 200 --height 32 --transparent false \
  >"$E2E_WORK/tray.log" 2>&1 &
TRAY_PID=$!
wait_for 60 window_id panel || fail "the tray did not start"

# First start: the bottom right of the work area, 24 pixels in.
start_companion
read -r ax ay aw ah < <(work_area)
default_x=$((ax + aw - 24 - 128)) default_y=$((ay + ah - 24 - 128))
wait_for 60 at "$default_x" "$default_y" ||
  fail "first start: the character is at $(window_geometry "$merlin"), not $default_x $default_y"
[ ! -e "$settings" ] || fail "the settings were written before anything changed"

# The tray icon in an XEmbed tray, its menu opened with a right-click; Start at log-in writes a
# valid desktop entry, and chosen again removes it.
[ -n "$TRAY_PID" ] || fail "no tray ran"
wait_for 60 tray_icon || fail "the tray shows no icon of the companion"
icon=$(tray_icon)
# Opens the tray icon's menu and chooses the entry $1 down from the first.
menu_entry() {
  wait_for 60 open_menu || fail "the tray icon's menu did not open"
  [ -n "$shot" ] && screenshot "$shot"
  choose_entry "$1"
}
choose_start_at_login() {
  shot=${1:-}
  # Character, Hide, Speak the selection, Listen, Quiet, Settings…, Start at log-in
  wait_for 60 menu_entry 6 || fail "Start at log-in could not be chosen from the tray icon's menu"
}
# Quiet, a check in the tray's menu: remembered at once (and given to the character).
shot=""
wait_for 60 menu_entry 4 || fail "Quiet could not be chosen from the tray icon's menu"
wait_for 60 grep -q "^quiet=true" "$settings" || fail "Quiet was not remembered: $(cat "$settings" 2>&1)"
choose_start_at_login "${E2E_SHOTS:-$E2E_WORK}/companion_tray_menu.png"
wait_for 60 test -f "$autostart" || fail "Start at log-in wrote no $autostart"
desktop-file-validate "$autostart" || fail "the start-at-log-in entry is not a valid desktop entry"
choose_start_at_login
wait_for 60 test ! -e "$autostart" || fail "Start at log-in chosen again left $autostart"

# Listen from the tray: the character's listening tip comes up.
source "$(dirname "$0")/../support/e2e_companion.sh"
shot=""
wait_for 60 menu_entry 3 || fail "Listen could not be chosen from the tray icon's menu"
wait_for 60 listening_tip || fail "Listen from the tray: the character did not listen"
echo "Listen from the tray: the tip says $(xprop -id "$(listening_tip)" WM_NAME)"

# A second start brings the first's character to the front and makes none of its own: here
# from behind another program's character that came later on the same place.
"$QUENMOR_CTL" --keep --character Bramble.acs move "$default_x" "$default_y" >"$E2E_WORK/over.log" 2>&1 &
over=$!
# Whether window $1 stands above window $2 among the window manager's windows.
above() {
  local id n=0 ia=0 ib=0
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | awk -F'# ' '{print $2}' | tr ',' ' '); do
    n=$((n + 1))
    [ $((id)) -eq "$1" ] && ia=$n
    [ $((id)) -eq "$2" ] && ib=$n
  done
  [ "$ib" -gt 0 ] && [ "$ia" -gt "$ib" ]
}
wait_for 60 window_id Bramble || fail "the other character never appeared: $(cat "$E2E_WORK/over.log")"
bramble=$(window_id Bramble)
wait_for 60 above "$bramble" "$merlin" || fail "the other character did not come over the companion's"
"$QUENMOR_COMPANION" >"$E2E_WORK/second.log" 2>&1 || fail "the second start failed: $(cat "$E2E_WORK/second.log")"
[ "$(merlin_windows)" = 1 ] || fail "a second companion made a second character"
wait_for 60 above "$merlin" "$bramble" ||
  fail "a second start left the companion's character behind: $(xprop -root _NET_CLIENT_LIST_STACKING)"
kill -INT "$over"
wait "$over" 2>/dev/null

# quenmor-ctl --desktop speaks through the companion's character: no window of its own appears
# while it speaks, and the companion's window is still there, shown, afterwards.
"$QUENMOR_CTL" --desktop say "Hello from a script" >"$E2E_WORK/ctl.log" 2>&1 &
ctl=$!
most=0
while kill -0 "$ctl" 2>/dev/null; do
  count=$(merlin_windows)
  [ "$count" -gt "$most" ] && most=$count
done
wait "$ctl" || fail "quenmor-ctl --desktop say failed: $(cat "$E2E_WORK/ctl.log")"
[ "$most" -le 1 ] || fail "quenmor-ctl --desktop made a character of its own"
[ "$(window_id Merlin)" = "$merlin" ] || fail "quenmor-ctl --desktop hid the companion's character"
if "$QUENMOR_CTL" --desktop move 10 10 2>"$E2E_WORK/move.log"; then
  fail "quenmor-ctl --desktop moved the companion's character"
fi
grep -q "only the program that lent" "$E2E_WORK/move.log" || fail "move: $(cat "$E2E_WORK/move.log")"
at "$default_x" "$default_y" || fail "quenmor-ctl --desktop moved the character"

# Dragged to another place, which is remembered, and found again after a restart.
read -r x y w h < <(window_geometry "$merlin")
grab_x=$((x + w / 2)) grab_y=$((y + h / 2))
xdotool mousemove --sync "$grab_x" "$grab_y" mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove --sync $((grab_x - 50 * step)) $((grab_y - 40 * step))
done
xdotool mouseup 1
read -r moved_x moved_y _ < <(window_geometry "$merlin")
[ "$moved_x" != "$default_x" ] || fail "the drag did not move the character"
wait_for 60 grep -q "=\"$moved_x,$moved_y\"" "$settings" ||
  fail "the dragged place $moved_x,$moved_y was not remembered: $(cat "$settings")"
stop_companion
start_companion
wait_for 60 at "$moved_x" "$moved_y" ||
  fail "after a restart the character is at $(window_geometry "$merlin"), not $moved_x $moved_y"

# The service killed under the companion: the character back by itself at its place, drawn by a
# new service, said once, and lent again there (quenmor-ctl --desktop may not move it).
killed=$(private_bus_service_pid)
kill -9 "$killed"
back_in_new_service() {
  local pid id
  pid=$(private_bus_service_pid)
  [ -n "$pid" ] && [ "$pid" != "$killed" ] || return 1
  id=$(xdotool search --onlyvisible --pid "$pid" --name '^Merlin$' 2>/dev/null | head -n1)
  [ -n "$id" ] && merlin=$id && at "$moved_x" "$moved_y"
}
wait_for 60 back_in_new_service ||
  fail "after the service was killed the character did not come back at $moved_x $moved_y"
wait_for 60 grep -q "restarted" "$E2E_WORK/program.log" ||
  fail "the companion did not say the character came back: $(cat "$E2E_WORK/program.log")"
[ "$(grep -c restarted "$E2E_WORK/program.log")" = 1 ] || fail "said more than once: $(cat "$E2E_WORK/program.log")"
if "$QUENMOR_CTL" --desktop move 10 10 2>"$E2E_WORK/move-again.log"; then
  fail "after the restart quenmor-ctl --desktop moved a character: it was not lent again"
fi
grep -q "only the program that lent" "$E2E_WORK/move-again.log" ||
  fail "move after the restart: $(cat "$E2E_WORK/move-again.log")"
# Taken now that the character has long finished appearing, as a restart of the companion and
# then of the service left him.
screenshot "${E2E_SHOTS:-$E2E_WORK}/companion_restarted.png"

# Settings… from the tray: the dialog opens, and a new height applies at once and is remembered.
# The new companion's icon.
wait_for 60 tray_icon || fail "the tray shows no icon of the restarted companion"
icon=$(tray_icon)
# Character, Hide, Speak the selection, Listen, Quiet, Settings…: the dialog is the sign it was chosen.
settings_entry() {
  wait_for 60 open_menu || fail "the tray icon's menu did not open"
  xdotool key --delay 50 Down Down Down Down Down Down Return
  wait_for 5 window_id "Quenmor Companion Settings" && return 0
  xdotool key Escape
  return 1
}
wait_for 60 settings_entry || fail "Settings… opened no dialog"
dialog=$(window_id "Quenmor Companion Settings")
xdotool windowactivate --sync "$dialog" 2>/dev/null
# Character, Speech language, then the height.
xdotool key --window "$dialog" Tab Tab ctrl+a
xdotool type --window "$dialog" 192
xdotool key --window "$dialog" Tab
tall() { [ "$(window_geometry "$merlin" | cut -d' ' -f4)" = 192 ]; }
wait_for 60 tall || fail "the new height did not apply: $(window_geometry "$merlin")"
wait_for 60 grep -q "^height=192" "$settings" || fail "the new height was not remembered"
# Then the speaking rate, remembered as it is typed; past the volume and Reduced motion, the
# tray's Quiet shows checked and is unchecked there at once.
xdotool key --window "$dialog" ctrl+a
xdotool type --window "$dialog" 150
wait_for 60 grep -q "^speaking-rate=150" "$settings" || fail "the speaking rate was not remembered"
screenshot "${E2E_SHOTS:-$E2E_WORK}/companion_settings.png"
xdotool key --window "$dialog" Tab Tab Tab space
wait_for 60 grep -q "^quiet=false" "$settings" || fail "Quiet unchecked in the dialog was not remembered"
xdotool key --window "$dialog" Escape
stop_companion

# A damaged settings file: the defaults, one line on standard error, the file left as it was.
printf 'not\x01a settings file\n[[[' >"$settings"
cp "$settings" "$E2E_WORK/damaged"
start_companion
wait_for 60 at "$default_x" "$default_y" || fail "a damaged file did not give the default place"
[ "$(grep -c "companion.conf" "$E2E_WORK/program.log")" = 1 ] ||
  fail "a damaged file gave no message: $(cat "$E2E_WORK/program.log")"
cmp -s "$settings" "$E2E_WORK/damaged" || fail "the damaged file was overwritten"
echo "damaged file: $(cat "$E2E_WORK/program.log")"
stop_companion
echo "companion: first start, second start, --desktop, restart and damaged settings all right"
