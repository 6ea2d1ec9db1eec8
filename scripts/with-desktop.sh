#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command inside a private desktop: Xvfb on a free display, a window manager and a
# PulseAudio server with a null sink. Everything started here is stopped on exit, also on failure.
#
# QUENMOR_DESKTOP picks the window manager: openbox (the default), mutter (GNOME's, in X11 mode,
# compositing, with a private session bus of its own), xfwm4 (Xfce's, compositing), kwin (KDE
# Plasma's kwin_x11, with a private session bus too) or none. gnome-wayland and kwin-wayland are
# Wayland sessions instead of Xvfb: a headless mutter or kwin_wayland with its virtual output,
# the program's X display their XWayland (scripts/e2e-gnome-wayland.sh, e2e-kwin-wayland.sh).
set -uo pipefail
desktop=${QUENMOR_DESKTOP:-openbox}

state=$(mktemp -d /tmp/quenmor-desktop.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$state"
}
trap cleanup EXIT INT TERM

# A headless Wayland compositor of its own (on a bus of its own) runs a command once its
# XWayland is up, with DISPLAY and WAYLAND_DISPLAY set (and XAUTHORITY, mutter): that writes
# them down, then waits. Both
# are stopped by their process ids, which they write down too.
start_wayland_session() {
  local run="$state/wayland-run"
  mkdir -p "$run" && chmod 700 "$run"
  local report="echo \$\$ \$DISPLAY \$WAYLAND_DISPLAY \$XAUTHORITY >$state/session.tmp && mv $state/session.tmp $state/session && exec sleep 1000000"
  local compositor
  case "$1" in
    gnome-wayland) compositor=(mutter --wayland --headless --virtual-monitor 1280x1024
        --wayland-display quenmor-wayland -- sh -c "$report") ;;
    # kwin_wayland carries a file capability (to raise its limits) that a container without it
    # refuses to run: a copy without it does the same.
    kwin-wayland) cp "$(command -v kwin_wayland)" "$state/kwin_wayland" || exit 1
      compositor=("$state/kwin_wayland" --virtual --xwayland --width 1280 --height 1024
        --socket quenmor-wayland --exit-with-session "sh -c '$report'") ;;
  esac
  HOME="$state" XDG_RUNTIME_DIR="$run" dbus-run-session -- \
    sh -c 'echo $$ >"$0/compositor.pid" && exec "$@"' "$state" "${compositor[@]}" \
    >"$state/wm.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 1200); do
    [ -s "$state/session" ] && break
    sleep 0.05
  done
  if [ ! -s "$state/session" ]; then
    echo "the Wayland session ($1) did not start:" >&2; cat "$state/wm.log" >&2; exit 1
  fi
  local waiter
  local authority
  read -r waiter DISPLAY WAYLAND_DISPLAY authority <"$state/session"
  # mutter's XWayland asks for the cookie it gave its own clients.
  [ -z "$authority" ] || export XAUTHORITY="$authority"
  pids=("$(cat "$state/compositor.pid")" "$waiter" "${pids[@]}")
  # The compositor's socket is in its own runtime folder; the programs reach it by its path.
  export DISPLAY WAYLAND_DISPLAY="$run/$WAYLAND_DISPLAY" XDG_SESSION_TYPE=wayland
}

if [ "$desktop" = gnome-wayland ] || [ "$desktop" = kwin-wayland ]; then
  start_wayland_session "$desktop"
else
# Xvfb picks a free display and writes its number to fd 3. It keeps running as it was when its
# last client goes (-noreset), as it has none between programs without a window manager.
exec 3>"$state/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$state/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 1 200); do
  [ -s "$state/display" ] && break
  sleep 0.05
done
if [ ! -s "$state/display" ]; then
  echo "Xvfb did not start:" >&2; cat "$state/xvfb.log" >&2; exit 1
fi
export DISPLAY=":$(head -n1 "$state/display")"
fi

case "$desktop" in
  openbox) openbox --sm-disable >"$state/wm.log" 2>&1 & pids+=($!) ;;
  # mutter needs a session bus; it gets its own, and the program below still sees none.
  mutter) HOME="$state" dbus-run-session -- mutter --x11 --replace --sm-disable >"$state/wm.log" 2>&1 &
    pids+=($!) ;;
  # xfwm4 keeps its settings in xfconf, on a session bus: it gets its own too.
  xfwm4) HOME="$state" dbus-run-session -- xfwm4 --compositor=on --sm-client-disable >"$state/wm.log" 2>&1 &
    pids+=($!) ;;
  # kwin_x11 keeps its settings in files under HOME and talks to the session on a bus of its own.
  kwin) HOME="$state" dbus-run-session -- kwin_x11 --replace >"$state/wm.log" 2>&1 & pids+=($!) ;;
  none | gnome-wayland | kwin-wayland) ;;
  *) echo "QUENMOR_DESKTOP: no desktop '$desktop' (openbox, mutter, xfwm4, kwin, gnome-wayland, kwin-wayland, none)" >&2
    exit 2 ;;
esac

# A private sound server with a null sink, so speech can be recorded from its monitor.
export HOME="$state/home" XDG_RUNTIME_DIR="$state/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
if command -v pulseaudio >/dev/null 2>&1; then
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
    -L "module-native-protocol-unix socket=$XDG_RUNTIME_DIR/pulse.sock" \
    -L "module-null-sink sink_name=quenmor_sink" \
    -L "module-always-sink" >"$state/pulse.log" 2>&1 &
  pids+=($!)
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse.sock"
  for _ in $(seq 1 200); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.05
  done
  pactl set-default-sink quenmor_sink >/dev/null 2>&1 || true
  export QUENMOR_TEST_SINK=quenmor_sink
fi

# No session bus here: without this, libdbus forks dbus-launch from a thread of the program,
# and under AddressSanitizer that child can deadlock on the allocator's lock, so the program
# never shows its window.
export DBUS_SESSION_BUS_ADDRESS="disabled:"

# Wait until the window manager owns the screen (the compositing ones take the compositor's
# selection before that).
if [ "$desktop" != none ]; then
  for _ in $(seq 1 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "the window manager ($desktop) did not start:" >&2; cat "$state/wm.log" >&2; exit 1
  fi
fi

"$@"
