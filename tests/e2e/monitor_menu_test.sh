#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The screen split into two monitors; the character, driven through quenmor-ctl on a private bus,
# stands on the left one against the edge between them. His pop-up menu, opened with the mouse on
# his middle, would reach over the edge if it opened to the right of the mouse: it opens wholly on
# his own monitor.
source "$(dirname "$0")/../support/e2e_lib.sh"
source "$(dirname "$0")/../support/private_bus.sh"
: "${QUENMOR_SERVICE:?path of build/quenmor-service}"
: "${QUENMOR_CTL:?path of build/quenmor-ctl}"

source "$(dirname "$0")/../support/two_monitors.sh"
start_ctl_run

x=$((half - 128)) y=300
echo "move $x $y" >&7
wait_for 60 window_id Merlin || fail "the character never appeared"
merlin=$(window_id Merlin)
at() { [ "$(window_geometry "$merlin")" = "$x $y 128 128" ]; }
wait_for 60 at || fail "the character is at $(window_geometry "$merlin"), not at $x,$y"
xdotool mousemove --sync $((x + 64)) $((y + 64)) click 3
wait_for 30 menu_window >/dev/null || fail "the character's pop-up menu did not open"
read -r mx my mw mh < <(window_geometry "$(menu_window)")
[ "$mx" -ge 0 ] && [ $((mx + mw)) -le "$half" ] && [ $((my + mh)) -le "$screen_h" ] ||
  fail "the menu ($mx $my ${mw}x$mh) is not on the left monitor"
screenshot "${E2E_SHOTS:-$E2E_WORK}/monitor_menu.png"
xdotool key Escape
wait_for 30 menu_closed || fail "the menu did not close"
echo "with the character at $x,$y the menu opened at $mx $my ${mw}x$mh"
