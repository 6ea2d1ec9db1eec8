#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures how the balloon's words keep pace with the voice: speaks the default text N times on a
# private desktop (QUENMOR_DESKTOP picks its window manager, mutter by default) and records when
# each word appears in the balloon. Prints one line a speech and counts the speeches whose first
# word stood longer than a second (the voice says the second word well within that).
#   scripts/balloon-pacing.sh [N] [build/quenmor]
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${QUENMOR_PACING_INNER:-}" ]; then
  export QUENMOR_PACING_INNER=1 QUENMOR_DESKTOP=${QUENMOR_DESKTOP:-mutter}
  exec "$here/scripts/with-desktop.sh" bash "$0" "$@"
fi
count=${1:-30}
export QUENMOR=$(realpath "${2:-$here/build/quenmor}")
source "$here/tests/support/e2e_lib.sh"
source "$here/tests/support/e2e_sound.sh"

start_and_find_windows
# (xdotool's mousemove --sync waits long for a pointer already where it is sent: move off first.)
speak() { xdotool mousemove 0 0; click_twips "$main" $((120 + 4320 + 650)) $((2520 + 600 + 175)); }
# One speech first, so the balloon's window exists to be watched.
speak
wait_for 60 balloon_up || fail "no balloon appeared"
wait_for 60 balloon_gone || fail "the balloon never went away"
balloon=$(xdotool search --name '^Merlin balloon$' | head -n1)
stdbuf -oL xprop -spy -id "$balloon" QUENMOR_BALLOON_TEXT |
  while IFS= read -r line; do echo "$(date +%s.%N) $line"; done >>"$E2E_WORK/words" &
spy=$!
# The sink's monitor is recorded all along; when each sample was heard follows from the moment
# the recording had grown to a known length.
start_recording "$E2E_WORK/heard.raw"
sleep 2
stalls=0
for ((n = 1; n <= count; n++)); do
  : >"$E2E_WORK/words"
  asked=$(date +%s.%N)
  speak
  wait_for 60 balloon_up || fail "speech $n: no balloon appeared"
  wait_for 60 balloon_gone || fail "speech $n: the balloon never went away"
  gone=$(date +%s.%N)
  wait_for 30 sound_over "$E2E_WORK/heard.raw"
  sync_at=$(date +%s.%N); sync_bytes=$(stat -c %s "$E2E_WORK/heard.raw")
  heard=$(python3 - "$E2E_WORK/heard.raw" "$sync_at" "$sync_bytes" "$asked" <<'PY'
import sys, array
path, sync_at, sync_bytes, asked = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
rate = 22050
samples = array.array('h', open(path, 'rb').read()[:sync_bytes - sync_bytes % 2])
start = max(0, len(samples) - int((sync_at - asked) * rate))
loud = [i for i in range(start, len(samples), 64) if abs(samples[i]) > 600]
if not loud:
    print("nothing heard")
else:
    at = lambda i: sync_at - (len(samples) - i) / rate
    print("heard from %.2f to %.2f s after the click" % (at(loud[0]) - asked, at(loud[-1]) - asked))
PY
)
  line=$(awk -v asked="$asked" -v gone="$gone" '
    $1 > asked { n++; t[n] = $1; sub(/^[^"]*"/, ""); sub(/"$/, ""); w[n] = $0 }
    END {
      printf "first word %.2f s, whole text %.2f s after it, balloon gone %.2f s after that (%.2f s from the click): ",
        t[2] - t[1], t[n] - t[1], gone - t[n], t[1] - asked
      for (i = 1; i <= n; i++) printf "%s%s", (i > 1 ? " | " : ""), w[i]
    }' "$E2E_WORK/words")
  echo "$n: $line; $heard"
  first=$(echo "$line" | awk '{print $3}')
  awk -v f="$first" 'BEGIN { exit !(f > 1.0) }' && stalls=$((stalls + 1))
done
kill $spy 2>/dev/null
echo "$stalls of $count speeches stood on their first word longer than a second"
