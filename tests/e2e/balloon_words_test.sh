#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The balloon shows a speech's text as given: recorded as they appear, its words grow word by
# word and end on the sentence's last character, its full stop or exclamation mark included.
source "$(dirname "$0")/../support/e2e_lib.sh"
source "$(dirname "$0")/../support/e2e_sound.sh"

start_and_find_windows
source "$(dirname "$0")/e2e_fields.sh"

# One speech first, so the balloon's window is there to be watched from the start of the next.
click "${SPEAK[@]}"
wait_for 60 balloon_up || fail "no balloon appeared"
wait_for 60 balloon_gone || fail "the balloon never went away"
balloon=$(xdotool search --name '^Merlin balloon$' | head -n1)
stdbuf -oL xprop -spy -id "$balloon" QUENMOR_BALLOON_TEXT >"$E2E_WORK/shown" &
spy=$!
wait_for 30 test -s "$E2E_WORK/shown" || fail "the balloon's text cannot be watched"

for sentence in "Now I move and wave." "Enter speak text here!"; do
  set_field "${SPEAK_TEXT[@]}" "$sentence"
  : >"$E2E_WORK/shown"
  click "${SPEAK[@]}"
  wait_for 60 balloon_up || fail "'$sentence': no balloon appeared"
  wait_for 60 balloon_gone || fail "'$sentence': the balloon never went away"
  sed -n 's/^[^"]*"\(.*\)"$/\1/p' "$E2E_WORK/shown" >"$E2E_WORK/texts"
  echo "'$sentence' appeared as: $(paste -sd '|' "$E2E_WORK/texts")"
  [ "$(tail -n1 "$E2E_WORK/texts")" = "$sentence" ] ||
    fail "'$sentence': the balloon ended on '$(tail -n1 "$E2E_WORK/texts")'"
  [ "$(wc -l <"$E2E_WORK/texts")" -ge 3 ] || fail "'$sentence': the words did not come one by one"
  while IFS= read -r text; do
    [[ $sentence == "$text"* ]] || fail "'$sentence': the balloon showed '$text'"
  done <"$E2E_WORK/texts"
done
kill "$spy" 2>/dev/null
