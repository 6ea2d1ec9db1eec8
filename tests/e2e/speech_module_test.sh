#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# sd_quenmor under a real speech-dispatcher with a configuration folder of its own: spd-say is
# heard through the character and its balloon shows the words, -w waits for the end, -S stops the
# voice, a Python client gets an SSML message's marks in order and END last, and a killed module
# is started again by speech-dispatcher and heard.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${SD_QUENMOR:?path of build/sd_quenmor}"
SHOTS=${E2E_SHOTS:-$E2E_WORK}
RATE=22050
RECORDER=""
source "$(dirname "$0")/../support/e2e_sound.sh"

# The companion's settings are looked for here: none, so the module's own character is Merlin.
export XDG_CONFIG_HOME="$E2E_WORK/config"
conf="$E2E_WORK/speechd"
mkdir -p "$conf/modules" "$XDG_CONFIG_HOME" "$E2E_WORK/speechd-log"
socket="$E2E_WORK/speechd.sock"
cat >"$conf/speechd.conf" <<CONF
CommunicationMethod "unix_socket"
SocketPath "$socket"
LogLevel 4
AudioOutputMethod "pulse"
AddModule "quenmor" "$SD_QUENMOR" "quenmor.conf"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
cat >"$conf/modules/quenmor.conf" <<CONF
QuenmorQuietSeconds 3
CONF
: >"$conf/modules/espeak-ng.conf"
export SPEECHD_ADDRESS="unix_socket:$socket"
SPEECHD_PID=""
stop_speechd() {
  [ -n "$SPEECHD_PID" ] || return 0
  kill "$SPEECHD_PID" 2>/dev/null
  wait "$SPEECHD_PID" 2>/dev/null
  SPEECHD_PID=""
}
trap 'stop_recording; stop_speechd; e2e_cleanup' EXIT
speech-dispatcher -s -t 0 -C "$conf" -c unix_socket -S "$socket" -L "$E2E_WORK/speechd-log" \
  >"$E2E_WORK/speechd.out" 2>&1 &
SPEECHD_PID=$!
wait_for 60 test -S "$socket" || fail "speech-dispatcher did not start: $(cat "$E2E_WORK/speechd.out")"
module_pid() { pgrep -P "$SPEECHD_PID" -f "$SD_QUENMOR" | head -n1; }
wait_for 60 module_pid || fail "speech-dispatcher did not start the module"
say() { timeout 120 spd-say -o quenmor "$@"; }
# heard_through_character <what> <text>: says the text and waits for the end, seeing the balloon
# while it speaks and hearing it; prints the seconds heard.
heard_through_character() {
  local recording="$E2E_WORK/heard.raw" said
  start_recording "$recording"
  say -w "$2" >"$E2E_WORK/heard.log" 2>&1 &
  said=$!
  wait_for 60 balloon_up || fail "$1: no balloon"
  wait "$said" || fail "$1: spd-say failed: $(cat "$E2E_WORK/heard.log")"
  wait_for 30 sound_over "$recording" || fail "$1: nothing was heard"
  stop_recording
  heard_seconds "$recording"
}

# Heard on the sink, the balloon showing the words; -w returns once the sound is over.
recording="$E2E_WORK/hello.raw"
start_recording "$recording"
say -w "Hello from the desktop" >"$E2E_WORK/say.log" 2>&1 &
said=$!
wait_for 60 balloon_up || fail "no balloon appeared for spd-say: $(cat "$E2E_WORK/speechd-log"/*.log 2>/dev/null | tail -n 20)"
balloon=$(balloon_up)
screenshot "$SHOTS/speech_module_balloon.png"
shown=$(xprop -id "$balloon" QUENMOR_BALLOON_TEXT | sed -n 's/^[^"]*"\(.*\)"$/\1/p')
[[ "Hello from the desktop" == "$shown"* && -n $shown ]] || fail "the balloon showed '$shown'"
wait "$said" || fail "spd-say -w failed: $(cat "$E2E_WORK/say.log")"
# spd-say -w returned after the end: nothing more is heard after it.
heard_at_return=$(heard_seconds "$recording")
wait_for 30 sound_over "$recording" || fail "spd-say: nothing was heard"
heard=$(heard_seconds "$recording")
stop_recording
echo "spd-say: heard ${heard}s (${heard_at_return}s when spd-say -w returned)"
at_least "$(rms_of "$recording")" 0.02 || fail "spd-say: the recording is near silence"
at_least "$heard_at_return" "$(awk -v h="$heard" 'BEGIN { print h - 0.05 }')" ||
  fail "spd-say -w returned after ${heard_at_return}s of the ${heard}s heard"

# The module's own character goes after the quiet spell; it was the only one.
merlin_gone() { ! window_id Merlin; }
[ "$(xdotool search --onlyvisible --name '^Merlin$' | wc -l)" = 1 ] || fail "more than one character spoke"
wait_for 60 merlin_gone || fail "the character stayed after the quiet spell"

# The rate reaches the voice: the same words said slower take longer.
heard_at_rate() {
  local recording="$E2E_WORK/rate$1.raw"
  start_recording "$recording"
  say -w -r "$1" "The quick brown fox jumps over the lazy dog" >"$E2E_WORK/rate.log" 2>&1 ||
    fail "spd-say -r $1: $(cat "$E2E_WORK/rate.log")"
  wait_for 30 sound_over "$recording" || fail "spd-say -r $1: nothing was heard"
  stop_recording
  heard_seconds "$recording"
}
normal=$(heard_at_rate 0); slow=$(heard_at_rate -80)
echo "rate 0: heard ${normal}s; rate -80: heard ${slow}s"
at_least "$slow" "$(awk -v n="$normal" 'BEGIN { print n + 0.3 }')" ||
  fail "spd-say -r -80 took ${slow}s, no longer than the ${normal}s at the normal rate"

# -S in mid-sentence: the voice stops long before the sentence's end.
long="This sentence is a long one, said slowly and at length, so that it can be stopped well before its last words are reached."
recording="$E2E_WORK/stop.raw"
start_recording "$recording"
say "$long" &
heard_some() { at_least "$(heard_seconds "$1")" 0.5; }
wait_for 60 heard_some "$recording" || fail "the long sentence was not heard"
spd-say -S || fail "spd-say -S failed"
wait_for 30 sound_over "$recording" || fail "the voice went on after spd-say -S"
stopped=$(heard_seconds "$recording")
stop_recording
echo "spd-say -S: heard ${stopped}s of the long sentence"
at_least 4 "$stopped" || fail "spd-say -S: ${stopped}s of speech were heard, the whole sentence"

# The service killed mid-sentence: the message ends (spd-say -w returns) and the next is heard
# through a new service.
recording="$E2E_WORK/gone.raw"
start_recording "$recording"
say -w "$long" >"$E2E_WORK/gone.log" 2>&1 &
said=$!
wait_for 60 heard_some "$recording" || fail "the long sentence was not heard"
first_service=$(private_bus_service_pid)
kill -9 "$first_service"
wait "$said" || fail "spd-say -w with the service gone: $(cat "$E2E_WORK/gone.log")"
stop_recording
heard=$(heard_through_character "in a new service" "Back again") || exit 1
[ "$(private_bus_service_pid)" != "$first_service" ] || fail "the service killed is still the one"
echo "a new service: heard ${heard}s"

# The index marks of an SSML message in order, then END.
# Debian's own Python, whose bindings python3-speechd installs (another may come first on PATH).
/usr/bin/python3 - >"$E2E_WORK/marks.log" 2>&1 <<'PY' || fail "marks: $(cat "$E2E_WORK/marks.log")"
import threading, speechd
client = speechd.SSIPClient("quenmor-test")
client.set_output_module("quenmor")
client.set_data_mode(speechd.DataMode.SSML)
events, done = [], threading.Event()
def callback(kind, index_mark=None):
    events.append(("mark", index_mark) if kind == speechd.CallbackType.INDEX_MARK else (kind, None))
    if kind in (speechd.CallbackType.END, speechd.CallbackType.CANCEL):
        done.set()
client.speak('<speak>First <mark name="one"/>second <mark name="two"/>third.<mark name="three"/></speak>',
             callback=callback, event_types=(speechd.CallbackType.INDEX_MARK, speechd.CallbackType.END,
                                             speechd.CallbackType.CANCEL))
if not done.wait(120):
    raise SystemExit("no end came: %r" % events)
client.close()
# speech-dispatcher's own marks (its sentence ends, "__spd_...") come among ours.
marks = [name for kind, name in events if kind == "mark" and not name.startswith("__")]
print("events:", events)
assert marks == ["one", "two", "three"], marks
assert events[-1] == (speechd.CallbackType.END, None), events
PY
echo "marks: $(tail -n1 "$E2E_WORK/marks.log")"

# The module killed: speech-dispatcher finds it gone with the next message, which is lost with it
# (and never ends for a client that waits); it starts dead modules again when told to (SIGUSR1),
# and the character is heard again.
killed=$(module_pid)
kill -9 "$killed"
say "Is anyone there" >"$E2E_WORK/lost.log" 2>&1
# It reloads only the modules it has already found dead, which may be after the message was taken:
# asked again until the new module is there.
new_module() {
  [ -n "$(module_pid)" ] && [ "$(module_pid)" != "$killed" ] && return 0
  kill -USR1 "$SPEECHD_PID"
  return 1
}
wait_for 60 new_module || fail "speech-dispatcher did not start the module again"
heard=$(heard_through_character "the module started again" "Here I am again") || exit 1
echo "after the module was started again: heard ${heard}s"

# Installed as the package installs it, beside the other modules and with no AddModule line:
# speech-dispatcher finds it by itself and keeps its other modules.
stop_speechd
mkdir -p "$E2E_WORK/found/modules" "$E2E_WORK/found/log" "$E2E_WORK/modules"
: >"$E2E_WORK/found/speechd.conf"
cp "$(dirname "$0")/../../packaging/quenmor.conf" "$E2E_WORK/found/modules/"
: >"$E2E_WORK/found/modules/espeak-ng.conf"
ln -s "$SD_QUENMOR" "$E2E_WORK/modules/sd_quenmor"
ln -s /usr/lib/speech-dispatcher-modules/sd_espeak-ng "$E2E_WORK/modules/sd_espeak-ng"
socket="$E2E_WORK/found.sock"
export SPEECHD_ADDRESS="unix_socket:$socket"
speech-dispatcher -s -t 0 -C "$E2E_WORK/found" -m "$E2E_WORK/modules" -c unix_socket -S "$socket" \
  -L "$E2E_WORK/found/log" >"$E2E_WORK/found.out" 2>&1 &
SPEECHD_PID=$!
wait_for 60 test -S "$socket" || fail "speech-dispatcher did not start: $(cat "$E2E_WORK/found.out")"
spd-say -O >"$E2E_WORK/modules.list" 2>&1 || fail "spd-say -O: $(cat "$E2E_WORK/modules.list")"
grep -qx quenmor "$E2E_WORK/modules.list" && grep -qx espeak-ng "$E2E_WORK/modules.list" ||
  fail "the modules found: $(paste -sd ' ' "$E2E_WORK/modules.list")"
spd-say -o quenmor -L >"$E2E_WORK/voices.list" 2>&1
grep -q "English (GB).*en-GB" "$E2E_WORK/voices.list" || fail "the voices listed: $(cat "$E2E_WORK/voices.list")"
echo "found by speech-dispatcher among: $(paste -sd ' ' "$E2E_WORK/modules.list")"
