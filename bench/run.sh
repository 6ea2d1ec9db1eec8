#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark on the private desktop and prints one table: each row is the program's
# figure beside its floor measured in the same run, the ratio, the goal, and the spread of the
# samples (min–max). Usage: bench/run.sh [BUILD_DIR]   (RUNS=N sets the repeats, 5 by default)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build}")
runs=${RUNS:-5}
source "$here/lib.sh"

engine=$build/bench/engine/quenmor_bench_engine
xwatch=$build/bench/xwatch/quenmor_bench_xwatch
floor_window=$build/bench/floor_window/quenmor_bench_floor_window
quenmor=$build/quenmor
ctl=$build/quenmor-ctl
service=$build/quenmor-service
first_sample=$build/bench/first_sample/quenmor_bench_first_sample
roundtrip=$build/bench/bus_roundtrip/quenmor_bench_bus_roundtrip
sd_quenmor=$build/sd_quenmor
work=$(mktemp -d)
samples=$work/samples
pids=()
source "$here/../tests/support/private_bus.sh"
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; stop_private_bus; rm -rf "$work"' EXIT
log() { echo "bench: $*" >&2; }

# --- Start-up: exec to the first painted frame, the program against a bare Qt window.
if [ -x "$xwatch" ]; then
  log "start-up, $runs runs"
  mkdir -p "$work/start"
  for run in $(seq 1 "$runs"); do
    echo "start.floor $("$xwatch" first-paint "quenmor floor window" -- "$floor_window")" >>"$samples"
    trace=$work/start/trace.$run
    echo "start.ours $(cd "$work/start" && QUENMOR_STARTUP_TRACE=$trace "$xwatch" first-paint Merlin -- "$quenmor")" >>"$samples"
    # Where each step of the program's start-up ended, in ms since exec.
    [ -f "$trace" ] && awk '{ print "step." $1, $2 }' "$trace" >>"$samples"
  done
fi

# A still Merlin (no idle animations): the program finds it in its working directory first.
mkdir -p "$work/still"
"$engine" still-merlin "$work/still/Merlin.acs" 2>/dev/null

# --- Click to action, on the still Merlin so that nothing else changes its window.
if [ -x "$xwatch" ]; then
  clicks=$((runs * 2))
  log "click to action, $clicks clicks each, $((clicks + runs * 6)) for Animate"
  (cd "$work/still" && exec "$quenmor") >/dev/null 2>&1 &
  pid=$!; pids+=("$pid")
  merlin=$(wait_window Merlin) && form=$(wait_window Quenmor)
  xdotool windowmove "$form" 500 100; sleep 0.5
  # His showing animation holds one frame 400 ms, as long as a click waits for a still window: a
  # first click then lands before the showing has ended, and times its last frame, not the
  # click's. Longer than any frame of his (900 ms at most), so that the showing is over.
  "$xwatch" still "$merlin" 1000
  read -r ox oy _ _ < <(geometry "$form")
  # Button centres from the window's layout (twips): frame left/top, then the button's rectangle.
  read -r ax ay < <(twips_to_screen "$ox" "$oy" 120 1080 4320 600 1300 350)  # Animate
  read -r hx hy < <(twips_to_screen "$ox" "$oy" 120 0 4320 600 1300 350)     # Hide Agent
  read -r sx sy < <(twips_to_screen "$ox" "$oy" 120 0 3000 600 1300 350)     # Show Agent
  read -r vx vy < <(twips_to_screen "$ox" "$oy" 120 1080 4320 960 1300 350)  # Move to
  for _ in $(seq 1 "$clicks"); do
    echo "click.animate $("$xwatch" click "$merlin" "$ax" "$ay")" >>"$samples"
    echo "click.hide $("$xwatch" click "$merlin" "$hx" "$hy")" >>"$samples"
    echo "click.show $("$xwatch" click "$merlin" "$sx" "$sy")" >>"$samples"
    # Drag Merlin away, so that Move to has somewhere to go.
    read -r mx my mw mh < <(geometry "$merlin")
    "$xwatch" drag $((mx + mw / 2)) $((my + mh / 2)) $((mx + mw / 2)) $((my + mh / 2 + 400))
    echo "click.move $("$xwatch" click "$merlin" "$vx" "$vy")" >>"$samples"
  done
  # The 95th percentile of Animate, the row with the goal, from enough clicks to mean more than the
  # slowest one: more clicks in a row, each waiting only for the previous one's animation to end.
  "$xwatch" click "$merlin" "$ax" "$ay" $((runs * 6)) | sed 's/^/click.animate /' >>"$samples"
  kill "$pid"; wait "$pid" 2>/dev/null
fi

# --- Idle and memory: a still Merlin, an idling Merlin, a bare window and a sleeping process.
idle_s=30
log "idle, ${idle_s} s"
sleep 1000 & sleeper=$!; pids+=("$sleeper")
(cd "$work/still" && exec "$quenmor") >/dev/null 2>&1 & still=$!; pids+=("$still")
mkdir -p "$work/idling"
(cd "$work/idling" && exec "$quenmor") >/dev/null 2>&1 & idling=$!; pids+=("$idling")
"$floor_window" >/dev/null 2>&1 & bare=$!; pids+=("$bare")
wait_window Merlin >/dev/null; floor=$(wait_window "quenmor floor window")
# The bare window takes the focus, so no text field of ours blinks its caret: that blink (twice a
# second, a paint each time) is the window's own and would hide whether the character wakes.
xdotool windowactivate --sync "$floor" 2>/dev/null
sleep 3  # the showing animations end
hz=$(getconf CLK_TCK)
declare -A ticks
for p in $sleeper $still $idling; do
  ticks[$p]=$(cpu_ticks "$p"); thread_switches "$p" >"$work/threads.$p.before"
done
sleep "$idle_s"
for p in $sleeper $still $idling; do thread_switches "$p" >"$work/threads.$p.after"; done
# Which threads of the still program woke, if any: the log names them.
join -a1 -a2 -e gone -o 0,1.2,2.2 "$work/threads.$still.before" "$work/threads.$still.after" |
  awk -v s="$idle_s" '$2 != $3 { printf "bench: still, thread %s: %s → %s switches in %d s\n", $1, $2, $3, s }' >&2
for p in $sleeper $still $idling; do
  t=$(($(cpu_ticks "$p") - ticks[$p]))
  w=$(wakeups_between "$work/threads.$p.before" "$work/threads.$p.after")
  awk -v p="$p" -v t="$t" -v w="$w" -v s="$idle_s" -v hz="$hz" \
    'BEGIN { printf "idle.cpu.%s %.4f\nidle.wakeups.%s %.2f\n", p, 100 * t / hz / s, p, w / s }'
done >>"$samples"
echo "mem.ours $(rss_bytes "$idling")" >>"$samples"
echo "mem.bare $(rss_bytes "$bare")" >>"$samples"
# The program shows the 1x pictures on this screen: those are its frames.
"$engine" decoded 2>/dev/null | sed -n 's/^decoded_1x/mem.decoded/p' >>"$samples"
kill "$sleeper" "$still" "$idling" "$bare" 2>/dev/null
wait "$sleeper" "$still" "$idling" "$bare" 2>/dev/null

# --- Speech latency, in process: the engine against espeak-ng alone on the same text, each run
# after the same 0.3 s of quiet.
text="Hello, I am Merlin, and I can speak any text you type."
log "speech latency"
QT_QPA_PLATFORM=offscreen "$engine" speak "$text" $((runs * 2)) 2>/dev/null >>"$samples"
QT_QPA_PLATFORM=offscreen "$engine" espeak "$text" $((runs * 2)) 2>/dev/null >>"$samples"

# --- Load scaling.
log "load scaling"
mkdir -p "$work/load"
QT_QPA_PLATFORM=offscreen "$engine" load "$work/load" "$runs" 2>/dev/null >>"$samples"

# --- Many characters, all shown and animating.
many_runs=$(((runs + 1) / 2))
log "many characters, $many_runs runs"
for _ in $(seq 1 "$many_runs"); do
  for count in 1 10 50; do
    "$engine" many "$count" 5 2>/dev/null >>"$samples"
  done
done

# --- A script's say, to its first sample on the sink: quenmor-ctl with the service running, against
# spd-say with speech-dispatcher running, and espeak-ng's own program. Then the bus round trip.
bus_bench=0
if [ -x "$ctl" ] && [ -x "$service" ] && [ -x "$first_sample" ] && [ -n "${QUENMOR_TEST_SINK:-}" ]; then
  bus_bench=1
  say_runs=$((runs * 2))
  log "say to first sample, $say_runs runs each"
  monitor=$QUENMOR_TEST_SINK.monitor
  start_private_bus "$service" "$work/bus"
  mkdir -p "$work/say"
  # The service running: a first say starts it and warms it up.
  (cd "$work/say" && "$ctl" say "Ready.") >/dev/null 2>&1
  for _ in $(seq 1 "$say_runs"); do
    (cd "$work/say" && "$first_sample" say.ctl "$monitor" -- "$ctl" say "Hello") >>"$samples" 2>/dev/null
  done
  if command -v speech-dispatcher >/dev/null && command -v spd-say >/dev/null; then
    # speech-dispatcher running as well, with its espeak-ng module loaded by a first line.
    speech-dispatcher --spawn --timeout 0 >/dev/null 2>&1
    spd-say --wait "Ready." >/dev/null 2>&1
    for _ in $(seq 1 "$say_runs"); do
      "$first_sample" say.spd "$monitor" -- spd-say --wait "Hello" >>"$samples" 2>/dev/null
    done
    spd_pid=$(cat "${XDG_RUNTIME_DIR:-/tmp}/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null)
    [ -n "$spd_pid" ] && kill "$spd_pid" 2>/dev/null
  fi
  if command -v espeak-ng >/dev/null; then
    for _ in $(seq 1 "$say_runs"); do
      "$first_sample" say.espeak "$monitor" -- espeak-ng "Hello" >>"$samples" 2>/dev/null
    done
  fi
  # The speech module: spd-say -o quenmor against -o espeak-ng, both modules of one private
  # speech-dispatcher (its own configuration folder and socket), each warmed by a first line.
  if [ -x "$sd_quenmor" ] && command -v speech-dispatcher >/dev/null && command -v spd-say >/dev/null; then
    log "spd-say through the speech module, $say_runs runs each"
    spd=$work/speechd
    mkdir -p "$spd/modules" "$spd/log"
    cat >"$spd/speechd.conf" <<CONF
CommunicationMethod "unix_socket"
SocketPath "$spd/socket"
AudioOutputMethod "pulse"
AddModule "quenmor" "$sd_quenmor" "quenmor.conf"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
CONF
    : >"$spd/modules/quenmor.conf"; : >"$spd/modules/espeak-ng.conf"
    speech-dispatcher -s -t 0 -C "$spd" -c unix_socket -S "$spd/socket" -L "$spd/log" >/dev/null 2>&1 &
    spd_private=$!; pids+=("$spd_private")
    for _ in $(seq 1 100); do [ -S "$spd/socket" ] && break; sleep 0.1; done
    export SPEECHD_ADDRESS="unix_socket:$spd/socket"
    for module in quenmor espeak-ng; do spd-say -o "$module" --wait "Ready." >/dev/null 2>&1; done
    for _ in $(seq 1 "$say_runs"); do
      "$first_sample" say.sd_quenmor "$monitor" -- spd-say -o quenmor --wait "Hello" >>"$samples" 2>/dev/null
      "$first_sample" say.sd_espeak "$monitor" -- spd-say -o espeak-ng --wait "Hello" >>"$samples" 2>/dev/null
    done
    # spd-say -S in mid-sentence, to the last sound on the sink.
    long="This sentence is long enough to be stopped well before its end by another program"
    for _ in $(seq 1 "$say_runs"); do
      for module in quenmor espeak-ng; do
        spd-say -o "$module" "$long" >/dev/null 2>&1
        "$first_sample" --until-silent "stop.sd_$module" "$monitor" -- spd-say -S >>"$samples" 2>/dev/null
        spd-say -o "$module" --wait "Ready." >/dev/null 2>&1
      done
    done
    unset SPEECHD_ADDRESS
    kill "$spd_private" 2>/dev/null; wait "$spd_private" 2>/dev/null
  fi
  if [ -x "$roundtrip" ]; then
    log "bus round trip"
    (cd "$work/say" && "$roundtrip" 500) >>"$samples" 2>/dev/null
    for _ in $(seq 1 "$runs"); do
      start_ns=$(date +%s%N)
      gdbus call --session --dest io.github.quenmor.Quenmor --object-path /io/github/quenmor/Characters \
        --method org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1
      echo "bus.gdbus_us $((($(date +%s%N) - start_ns) / 1000))" >>"$samples"
    done
  fi
  stop_private_bus
fi

# --- Lip sync: 30 speeches of several texts in the four languages, the sink's monitor recorded
# all along; each shown word and mouth change less its sound's time. Its own summary goes to the
# log, the rows to the table.
lip_sync=$build/bench/lip_sync/quenmor_bench_lip_sync
lip_sync_servers=()
# lip_sync_on <server> [wrapper...]: one run on a sound server, its keys prefixed with the server.
lip_sync_on() {
  local server=$1; shift
  log "lip sync on $server, ${LIP_SYNC_SPEECHES:-30} speeches"
  "$@" env QT_QPA_PLATFORM=offscreen bash -c '"$0" "$QUENMOR_TEST_SINK.monitor" "$1"' \
    "$lip_sync" "${LIP_SYNC_SPEECHES:-30}" 2>>"$work/lip_sync.$server.log" >"$work/lip_sync.$server.out" ||
    { log "lip sync on $server failed: $(tail -n 3 "$work/lip_sync.$server.log")"; return; }
  grep -v '^#' "$work/lip_sync.$server.out" | sed "s/^lipsync\./lipsync.$server./" >>"$samples"
  grep '^#' "$work/lip_sync.$server.out" | sed "s/^# */bench: lip sync on $server: /" >&2
  lip_sync_servers+=("$server")
}
if [ -x "$lip_sync" ] && [ -n "${QUENMOR_TEST_SINK:-}" ]; then
  lip_sync_on pulseaudio
  # PipeWire's PulseAudio server, when installed (it is not among the test machine's packages:
  # installing it changes the sound server of every user session).
  if command -v pipewire-pulse >/dev/null && command -v wireplumber >/dev/null; then
    lip_sync_on pipewire "$here/with-pipewire.sh"
  else
    log "lip sync on PipeWire skipped: pipewire-pulse and wireplumber are not installed"
  fi
fi

# --- The table.
med() { values "$1" "$samples" | stats | awk '{ print $1 }'; }
spread() { values "$1" "$samples" | stats | awk -v f="${2:-%.1f}" '{ printf f "–" f, $3, $4 }'; }
p95() { values "$1" "$samples" | stats | awk '{ print $2 }'; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v != "" && v + 0 <= g + 0) ? "met" : "MISSED" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b + 0 == 0) print ""; else printf "%.2f", a / b }'; }
line() { printf "%-36s %14s %22s %7s %-12s %-16s %s\n" "$@"; }

echo
line "benchmark" "ours" "floor" "ratio" "goal" "spread (ours)" "verdict"
line "---------" "----" "-----" "-----" "----" "-------------" "-------"
if [ -x "$xwatch" ]; then
  o=$(med start.ours); f=$(med start.floor); r=$(ratio "$o" "$f")
  line "start-up: exec → first frame" "$o ms" "$f ms bare Qt" "${r}×" "≤ 1.30×" "$(spread start.ours) ms" "$(verdict "$r" 1.3)"
  # The steps, each where it ended (median ms since exec), in the order the program takes them.
  for step in main application fonts engine window load_and_show window_show paint.Merlin paint.Quenmor; do
    m=$(med step.$step)
    [ -n "$m" ] && line "  start-up step ends: $step" "$m ms" "" "" "" "$(spread step.$step) ms" ""
  done
  for action in move animate hide show; do
    m=$(med click.$action); p=$(p95 click.$action)
    line "click → changed frame: $action" "$m ms" "one frame 16.7 ms" "$(ratio "$p" 16.7)×" "p95 ≤ 16.7" "p95 $p ms" "$(verdict "$p" 16.7)"
  done
fi
sc=$(med idle.cpu.$still); sw=$(med idle.wakeups.$still); fc=$(med idle.cpu.$sleeper)
ic=$(med idle.cpu.$idling); iw=$(med idle.wakeups.$idling); fw=$(med idle.wakeups.$sleeper)
line "idle ${idle_s} s, still: wakeups/s" "$sw" "$fw sleeping process" "" "0" "cpu $sc %" "$(verdict "$sw" 0)"
line "idle ${idle_s} s, idling: % of a core" "$ic %" "$fc % sleeping process" "" "≤ 0.2 %" "$iw wakeups/s" "$(verdict "$ic" 0.2)"
s=$(med speak_ms); e=$(med espeak_ms); r=$(ratio "$s" "$e")
line "speech: Speak → first sample" "$s ms" "$e ms espeak-ng's first chunk" "${r}×" "≤ 1.20×" "$(spread speak_ms %.3f) ms" "$(verdict "$r" 1.2)"
a=$(med espeak_all_ms); r=$(ratio "$s" "$a")
line "speech: … against whole-text synthesis" "$s ms" "$a ms espeak-ng" "${r}×" "(reported)" "" ""
for key in 32 128 512 2048 merlin; do
  l=$(med load.$key); d=$(med decode.$key); r=$(ratio "$l" "$d")
  line "load $key frames: time" "$l ms" "$d ms decode alone" "${r}×" "≤ 1.20×" "$(spread load.$key) ms" "$(verdict "$r" 1.2)"
  # The peak is the load's own data (anonymous memory); the code it ran for the first time is
  # shared, evictable file pages, shown on the line under it.
  pk=$(med peak.$key); dc=$(med decoded.$key); r=$(ratio "$pk" "$dc")
  line "load $key frames: data peak" "$(ratio "$pk" 1048576) MiB" "$(ratio "$dc" 1048576) MiB decoded" "${r}×" "≤ 1.20×" "$(values peak.$key "$samples" | stats | awk '{ printf "%.2f–%.2f MiB", $3 / 1048576, $4 / 1048576 }')" "$(verdict "$r" 1.2)"
  pc=$(med peak_code.$key); pt=$(med peak_total.$key)
  line "  … code run first" "$(ratio "$pc" 1048576) MiB" "" "" "(reported)" "all resident $(ratio "$pt" 1048576) MiB" ""
done
o=$(med mem.ours); b=$(med mem.bare); d=$(med mem.decoded)
fl=$(awk -v b="$b" -v d="$d" 'BEGIN { print b + d }')
r=$(ratio "$o" "$fl")
line "memory: Merlin shown (RSS)" "$(ratio "$o" 1048576) MiB" "$(ratio "$fl" 1048576) MiB bare+frames" "${r}×" "≤ 1.30×" "" "$(verdict "$r" 1.3)"
c1=$(med cpu_percent.1); m1=$(med rss.1)
for count in 1 10 50; do
  c=$(med cpu_percent.$count); m=$(med rss.$count)
  goal_c=""; goal_m=""; vc=""; vm=""
  if [ "$count" = 50 ]; then goal_c="≤ 3 %"; goal_m="≤ 150 MiB"; vc=$(verdict "$c" 3); vm=$(verdict "$(ratio "$m" 1048576)" 150); fi
  line "many: $count animating, % of a core" "$c %" "$c1 % for one" "$(ratio "$c" "$c1")×" "$goal_c" "$(spread cpu_percent.$count %.2f) %" "$vc"
  line "many: $count animating, RSS" "$(ratio "$m" 1048576) MiB" "$(ratio "$m1" 1048576) MiB for one" "$(ratio "$m" "$m1")×" "$goal_m" "" "$vm"
done
if [ "$bus_bench" = 1 ]; then
  c=$(med say.ctl); p=$(med say.spd); e=$(med say.espeak)
  line "script say: quenmor-ctl → first sample" "$c ms" "$p ms spd-say" "$(ratio "$c" "$p")×" "≤ 1.00×" "$(spread say.ctl) ms" "$(verdict "$(ratio "$c" "$p")" 1)"
  line "script say: … against espeak-ng alone" "$c ms" "$e ms espeak-ng" "$(ratio "$c" "$e")×" "≤ 1.50×" "$(spread say.espeak) ms" "$(verdict "$(ratio "$c" "$e")" 1.5)"
  q=$(med say.sd_quenmor); e=$(med say.sd_espeak)
  [ -n "$q" ] && line "spd-say -o quenmor → first sample" "$q ms" "$e ms -o espeak-ng" "$(ratio "$q" "$e")×" "≤ 1.20×" "$(spread say.sd_quenmor) ms" "$(verdict "$(ratio "$q" "$e")" 1.2)"
  q=$(med stop.sd_quenmor); e=$(med stop.sd_espeak-ng)
  [ -n "$q" ] && line "spd-say -S → last sound: quenmor" "$q ms" "$e ms -o espeak-ng" "" "≤ 100 ms" "$(spread stop.sd_quenmor) ms" "$(verdict "$q" 100)"
  g=$(med bus.get_us); q=$(med bus.ping_us); d=$(med bus.gdbus_us)
  line "bus: property read round trip" "$g µs" "$q µs Peer.Ping" "$(ratio "$g" "$q")×" "(reported)" "p95 $(p95 bus.get_us) µs" ""
  line "bus: … against gdbus call Ping" "$g µs" "$d µs gdbus call" "$(ratio "$g" "$d")×" "≤ 1.00×" "" "$(verdict "$(ratio "$g" "$d")" 1)"
fi

for server in "${lip_sync_servers[@]}"; do
  for key in word first_word mouth; do
    m=$(med lipsync.$server.$key); p=$(p95 lipsync.$server.${key}_abs)
    case $key in word) what="each word";; first_word) what="first word";; mouth) what="each mouth";; esac
    line "lip sync, $server: $what − sound" "p50 $m ms" "0 ms its sound" "" "|p95| ≤ 40" "|e| p95 $p ms" "$(verdict "$p" 40)"
  done
done

# --- Listening: the recogniser on a corpus of espeak-ng, flite and festival voices in quiet and in
# noise (its own table).
listen=$build/bench/listen/quenmor_bench_listen
if [ -x "$listen" ]; then
  log "listening"
  echo
  "$listen" --threads "${LISTEN_THREADS:-$(( $(nproc) > 8 ? 8 : $(nproc) ))}"
fi
