#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On KDE Plasma's window manager (kwin_x11) the speech balloon shows, with the words, though KWin
# hides a utility window transient for a window that never takes focus; and neither the
# character nor his balloon is marked as demanding attention. The service draws them, driven by
# quenmor-ctl on a private bus.
E2E_DESKTOP=kwin
source "$(dirname "$0")/../support/e2e_lib.sh"
source "$(dirname "$0")/../support/private_bus.sh"
: "${QUENMOR_SERVICE:?path of build/quenmor-service}"
: "${QUENMOR_CTL:?path of build/quenmor-ctl}"
trap 'stop_private_bus; e2e_cleanup' EXIT
start_private_bus "$QUENMOR_SERVICE" "$E2E_WORK/bus" || fail "the private bus did not start"

sentence="Hello from the desktop of KDE Plasma."
"$QUENMOR_CTL" --keep say "$sentence" >"$E2E_WORK/program.log" 2>&1 &
E2E_PID=$!
wait_for 60 window_id Merlin || fail "the character never appeared"
wait_for 60 window_id "Merlin balloon" ||
  fail "no balloon showed: $(xprop -id "$(xdotool search --name '^Merlin balloon$' | head -n1)" WM_STATE _NET_WM_STATE)"
merlin=$(window_id Merlin)
balloon=$(window_id "Merlin balloon")
balloon_text() { xprop -id "$balloon" QUENMOR_BALLOON_TEXT | sed -n 's/^[^"]*"\(.*\)"$/\1/p'; }
balloon_says_all() { [ "$(balloon_text)" = "$sentence" ]; }
wait_for 60 balloon_says_all || fail "the balloon ended on '$(balloon_text)'"
xprop -id "$balloon" WM_STATE | grep -q 'window state: Normal' ||
  fail "the balloon is not in the normal state: $(xprop -id "$balloon" WM_STATE)"
screenshot "${E2E_SHOTS:-$E2E_WORK}/kwin_balloon.png"
for window in "$merlin" "$balloon"; do
  state=$(xprop -id "$window" _NET_WM_STATE)
  [[ $state != *DEMANDS_ATTENTION* ]] || fail "window $window demands attention: $state"
done
echo "the balloon shows '$(balloon_text)' on KWin; nothing demands attention"
