# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers of bench/run.sh: statistics over samples, /proc counters, the program's windows.

# Reads numbers, one a line; prints "median p95 min max count" (nothing for no numbers).
stats() {
  sort -g | awk '{ a[NR] = $1 }
    END {
      if (NR == 0) exit
      n = NR; med = (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
      p = int(0.95 * n + 0.999); if (p < 1) p = 1; if (p > n) p = n
      printf "%g %g %g %g %d\n", med, a[p], a[1], a[n], n
    }'
}

# The values of key $1 in a "key value" file $2, one a line.
values() { awk -v key="$1" '$1 == key { print $2 }' "$2"; }

# CPU ticks of process $1, its ended threads' included.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# "thread-id:name switches" a line for every thread of $1 (voluntary + involuntary context
# switches), sorted for join.
thread_switches() {
  local t
  for t in /proc/"$1"/task/*; do
    echo "${t##*/}:$(tr ' ' _ <"$t/comm" 2>/dev/null) $(awk '/ctxt_switches/ { s += $2 } END { print s + 0 }' "$t/status" 2>/dev/null)"
  done | sort
}

# The wakeups between two thread_switches listings $1 and $2 of one process: a thread's switches
# since the first, a thread's switches since it began, and one for a thread that ended between
# (its counter is gone with it; its last wake was to end).
wakeups_between() {
  join -a1 -a2 -e gone -o 0,1.2,2.2 "$1" "$2" |
    awk '$2 == "gone" { w += $3; next } $3 == "gone" { w += 1; next } $3 > $2 { w += $3 - $2 }
      END { print w + 0 }'
}

# Resident memory of process $1 in bytes.
rss_bytes() { awk '/^VmRSS/ { print $2 * 1024 }' "/proc/$1/status"; }

# Waits up to 30 s for a visible window titled exactly $1; prints its id.
wait_window() {
  local id
  for _ in $(seq 1 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# "x y width height" of window $1 on the screen (xwininfo is right under a reparenting manager).
# Without an id xwininfo would wait for a click on some window, and the benchmark with it.
geometry() {
  [ -n "$1" ] || { echo "bench: no window to measure" >&2; return 1; }
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}

# Screen point of the centre of a button given in twips, inside a frame given in twips, in the
# main window whose client area is at $1 $2: twips_to_screen X Y FRAME_LEFT FRAME_TOP LEFT TOP W H.
# The window lays itself out at 15 twips a pixel (96 dots per inch, as under Xvfb).
twips_to_screen() {
  awk -v ox="$1" -v oy="$2" -v fl="$3" -v ft="$4" -v l="$5" -v t="$6" -v w="$7" -v h="$8" \
    'BEGIN { printf "%d %d\n", ox + (fl + l + w / 2) / 15, oy + (ft + t + h / 2) / 15 }'
}
