#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the companion's end-to-end tests; source after e2e_lib.sh.

# The character's listening tip, a tool tip of the service's: "Listening…" or, on the test
# desktop without a microphone, why it cannot listen. Prints its window.
listening_tip() {
  local id
  for id in $(xdotool search --onlyvisible --classname quenmor-service 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP &&
      echo "$id" && return 0
  done
  return 1
}
no_listening_tip() { ! listening_tip; }
