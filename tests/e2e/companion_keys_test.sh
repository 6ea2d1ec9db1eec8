#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quenmor-companion without the mouse: quenmor-ctl --desktop listen has the companion's
# character listen, and refuses without a companion; the shortcuts for Listen and Speak the
# selection, grabbed on the root window and pressed with xdotool; a key another program holds,
# told on standard error and in the Settings dialog with the command to bind instead.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${QUENMOR_COMPANION:?path of build/quenmor-companion}"
: "${QUENMOR_CTL:?path of build/quenmor-ctl}"

export XDG_CONFIG_HOME="$E2E_WORK/config"
settings="$XDG_CONFIG_HOME/quenmor/companion.conf"
PYTHON=/usr/bin/python3
COMPANION_PID="" HOLDER_PID="" SELECTION_PID=""
stop_companion() {
  [ -n "$COMPANION_PID" ] || return 0
  kill "$COMPANION_PID" 2>/dev/null
  wait "$COMPANION_PID" 2>/dev/null
  COMPANION_PID=""
}
trap 'stop_companion; for pid in $HOLDER_PID $SELECTION_PID; do kill "$pid" 2>/dev/null; done; e2e_cleanup' EXIT
start_companion() {
  "$QUENMOR_COMPANION" >"$E2E_WORK/program.log" 2>&1 &
  COMPANION_PID=$!
  wait_for 60 window_id Merlin || fail "the companion's character never appeared"
}
source "$(dirname "$0")/../support/e2e_companion.sh"

start_companion
"$QUENMOR_CTL" --desktop listen 2>"$E2E_WORK/listen.log" || fail "listen: $(cat "$E2E_WORK/listen.log")"
wait_for 60 listening_tip || fail "quenmor-ctl --desktop listen: the character did not listen"
# No shortcut is set at first, and nothing is said of them.
[ ! -s "$E2E_WORK/program.log" ] || fail "a start without shortcuts said: $(cat "$E2E_WORK/program.log")"
echo "quenmor-ctl --desktop listen: the tip says $(xprop -id "$(listening_tip)" WM_NAME)"
wait_for 60 no_listening_tip || fail "the listening tip stays up"
stop_companion

# Without the companion nothing may have a character listen.
if "$QUENMOR_CTL" --desktop listen 2>"$E2E_WORK/listen.log"; then
  fail "quenmor-ctl --desktop listen without a companion succeeded"
fi
grep -q "quenmor-companion is not running" "$E2E_WORK/listen.log" ||
  fail "listen without a companion: $(cat "$E2E_WORK/listen.log")"

# The shortcuts, as the Settings dialog writes them.
mkdir -p "$(dirname "$settings")"
printf '[General]\nversion=1\n[shortcuts]\nlisten=Ctrl+Alt+L\nspeak-selection=Ctrl+Alt+S\n' >"$settings"
start_companion
merlin=$(window_id Merlin)
[ ! -s "$E2E_WORK/program.log" ] || fail "the shortcuts were not grabbed: $(cat "$E2E_WORK/program.log")"
# NumLock on, as on many desktops: the grab holds with it too.
xdotool key Num_Lock
pressed_listen() {
  xdotool key ctrl+alt+l
  wait_for 5 listening_tip
}
wait_for 60 pressed_listen || fail "Ctrl+Alt+L: the character did not listen"
xdotool key Num_Lock
wait_for 60 no_listening_tip || fail "the listening tip stays up"

# A bar, which the character's Speak takes between alternatives, is passed over.
printf 'Words | picked out' | xclip -selection primary -quiet &
SELECTION_PID=$!
balloon_says() {
  local balloon
  balloon=$(xdotool search --name '^Merlin balloon$' 2>/dev/null | head -n1)
  [ -n "$balloon" ] && xprop -id "$balloon" QUENMOR_BALLOON_TEXT | grep -qF "\"$1\""
}
pressed_speak() {
  xdotool key ctrl+alt+s
  wait_for 10 balloon_says "Words picked out"
}
wait_for 60 pressed_speak || fail "Ctrl+Alt+S: the selection was not said"
kill "$SELECTION_PID"
SELECTION_PID=""
stop_companion

# Ctrl+Alt+L held by another program: refused, told once on standard error and in the dialog.
"$PYTHON" "$(dirname "$0")/../support/hold_key.py" l 12 >"$E2E_WORK/holder.log" 2>&1 &
HOLDER_PID=$!
wait_for 30 grep -q held "$E2E_WORK/holder.log" || fail "the other program could not hold the key"
start_companion
merlin=$(window_id Merlin)
wait_for 30 grep -q "Another program holds" "$E2E_WORK/program.log" ||
  fail "a key held elsewhere was not told: $(cat "$E2E_WORK/program.log")"
grep -qF "quenmor-ctl --desktop listen" "$E2E_WORK/program.log" ||
  fail "the command to bind was not told: $(cat "$E2E_WORK/program.log")"
[ "$(grep -c "Another program holds" "$E2E_WORK/program.log")" = 1 ] ||
  fail "only the one key is held elsewhere: $(cat "$E2E_WORK/program.log")"
echo "held elsewhere: $(cat "$E2E_WORK/program.log")"
# The Settings dialog from the character's own menu (no tray here), S&ettings…; a click before the
# character answers clicks is clicked again.
settings_from_menu() {
  read -r cx cy cw ch < <(window_geometry "$merlin")
  xdotool mousemove --sync $((cx + cw / 2)) $((cy + ch / 2)) click 3
  wait_for 5 menu_open || return 1
  xdotool key e
  wait_for 10 window_id "Quenmor Companion Settings"
}
wait_for 60 settings_from_menu || fail "Settings… from the character's menu opened no dialog"
screenshot "${E2E_SHOTS:-$E2E_WORK}/companion_shortcuts.png"
stop_companion
echo "companion keys: all right"
