#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quenmor-companion reading notifications aloud: notify-send's notification said in the balloon,
# none while GNOME's show-banners is off, a burst said in one line, the companion's own left out.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${QUENMOR_COMPANION:?path of build/quenmor-companion}"
: "${QUENMOR_CTL:?path of build/quenmor-ctl}"
PYTHON=/usr/bin/python3

export XDG_CONFIG_HOME="$E2E_WORK/config"
# GSettings in a file of the test's own, which the gsettings tool changes without dconf's service.
export GSETTINGS_BACKEND=keyfile
mkdir -p "$XDG_CONFIG_HOME/quenmor"
printf '[General]\nversion=1\n[notifications]\nread=true\n' >"$XDG_CONFIG_HOME/quenmor/companion.conf"
gsettings set org.gnome.desktop.notifications show-banners false ||
  fail "GNOME's notification settings cannot be set"

COMPANION_PID="" SERVER_PID="" SPY_PID=""
trap 'for pid in $SPY_PID $COMPANION_PID $SERVER_PID; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done; e2e_cleanup' EXIT

# notify-send asks the server before it notifies: a stand-in answers, as the desktop's would.
"$PYTHON" "$(dirname "$0")/../support/notification_server.py" >"$E2E_WORK/server.log" 2>&1 &
SERVER_PID=$!
wait_for 60 grep -q ready "$E2E_WORK/server.log" || fail "the notification server did not start"

"$QUENMOR_COMPANION" >"$E2E_WORK/program.log" 2>&1 &
COMPANION_PID=$!
wait_for 60 window_id Merlin || fail "the companion's character never appeared"

# A first speech makes the balloon, whose texts are then watched.
"$QUENMOR_CTL" --desktop say "Ready" >"$E2E_WORK/ctl.log" 2>&1 || fail "say: $(cat "$E2E_WORK/ctl.log")"
wait_for 60 xdotool search --name "^Merlin balloon$" || fail "no balloon appeared"
balloon=$(xdotool search --name '^Merlin balloon$' | head -n1)
stdbuf -oL xprop -spy -id "$balloon" QUENMOR_BALLOON_TEXT >"$E2E_WORK/shown" &
SPY_PID=$!
wait_for 30 test -s "$E2E_WORK/shown" || fail "the balloon's text cannot be watched"
said() { sed -n 's/^[^"]*"\(.*\)"$/\1/p' "$E2E_WORK/shown" | grep -Fxq "$1"; }
# Sends until the character has said it: a change of GNOME's setting reaches the companion late.
send_until_said() {
  local line=$1; shift
  for _ in $(seq 1 12); do
    notify-send "$@" || fail "notify-send $*"
    wait_for 5 said "$line" && return 0
  done
  fail "'$line' was never said: $(sed -n 's/^[^"]*"\(.*\)"$/\1/p' "$E2E_WORK/shown" | paste -sd '|')"
}

# Do not disturb: nothing is said. Then the notification read, the application and the summary.
notify-send -a Calendar "Hidden meeting" || fail "notify-send failed"
gsettings set org.gnome.desktop.notifications show-banners true
send_until_said "Mail: New message from Ann" -a Mail "New message from Ann"
screenshot "${E2E_SHOTS:-$E2E_WORK}/companion_notification.png"
if grep -q "Hidden" "$E2E_WORK/shown"; then fail "a notification was said while the desktop asked not to disturb"; fi

# A burst in one line.
senders=()
for i in 1 2 3; do
  notify-send -a Chat "Message $i" &
  senders+=($!)
done
wait "${senders[@]}"
wait_for 60 said "3 notifications from Chat" ||
  fail "the burst was not said in one line: $(sed -n 's/^[^"]*"\(.*\)"$/\1/p' "$E2E_WORK/shown" | paste -sd '|')"

# The companion's own notification is not read back.
notify-send -a quenmor-companion "Own message" &
own=$!
notify-send -a Calendar "Meeting at noon"
wait "$own"
wait_for 60 said "Calendar: Meeting at noon" || fail "the calendar's notification was not said"
if grep -q "Own message" "$E2E_WORK/shown"; then fail "the companion read its own notification"; fi
echo "notifications: said $(sed -n 's/^[^"]*"\(.*\)"$/\1/p' "$E2E_WORK/shown" | sort -u | paste -sd '|')"
