#!/usr/bin/env bash
# Idle cost of the program with Merlin shown and still: CPU time and wakeups (context switches)
# over a quiet stretch, beside a bare sleeping process as the floor. Runs on the private desktop.
set -uo pipefail
quenmor=$(realpath "${1:?path of build/quenmor}")
seconds=${2:-10}

counters() {  # cpu_ticks voluntary nonvoluntary, summed over all threads of process $1
  local pid=$1 ticks=0 vol=0 nonvol=0 t
  for t in /proc/"$pid"/task/*; do
    ticks=$((ticks + $(awk '{print $14 + $15}' "$t/stat")))
    vol=$((vol + $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status")))
    nonvol=$((nonvol + $(awk '/^nonvoluntary_ctxt_switches/ {print $2}' "$t/status")))
  done
  echo "$ticks $vol $nonvol"
}

measure() {  # name pid
  read -r t0 v0 n0 < <(counters "$2")
  sleep "$seconds"
  read -r t1 v1 n1 < <(counters "$2")
  local hz; hz=$(getconf CLK_TCK)
  awk -v name="$1" -v t=$((t1 - t0)) -v w=$(((v1 - v0) + (n1 - n0))) -v s="$seconds" -v hz="$hz" \
    'BEGIN { printf "%-28s %8.2f %% CPU %10.1f wakeups/s\n", name, 100 * t / hz / s, w / s }'
}

workdir=$(mktemp -d)
trap 'kill $pid $floor 2>/dev/null; rm -rf "$workdir"' EXIT
sleep 1000 & floor=$!
(cd "$workdir" && exec "$quenmor") >/dev/null 2>&1 & pid=$!
for _ in $(seq 1 300); do
  xdotool search --onlyvisible --name '^Merlin$' >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 5  # let the showing animation finish
echo "Idle for ${seconds} s with Merlin shown (idle animations may play now and then):"
measure "floor: a sleeping process" "$floor"
measure "quenmor, Merlin shown" "$pid"
