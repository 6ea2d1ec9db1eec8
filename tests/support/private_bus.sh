#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A private session bus for a test or a benchmark: a dbus-daemon of its own whose service folder
# starts the build's quenmor-service on the first call. Source it, then start_private_bus.

PRIVATE_BUS_PID=""

# start_private_bus <quenmor-service> <folder>: starts the bus with its socket and service files in
# <folder> and exports DBUS_SESSION_BUS_ADDRESS. The service inherits this shell's environment
# (display, sound server), as a desktop session's activated services do. With "" for the service
# the bus has no activation file: only a service started by hand serves on it.
start_private_bus() {
  local service=$1 dir=$2
  mkdir -p "$dir/services"
  [ -z "$service" ] || cat >"$dir/services/io.github.quenmor.Quenmor.service" <<SERVICE
[D-BUS Service]
Name=io.github.quenmor.Quenmor
Exec=$service
SERVICE
  cat >"$dir/session.conf" <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$dir/bus.socket</listen>
  <servicedir>$dir/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG
  dbus-daemon --config-file="$dir/session.conf" --nofork --nopidfile \
    --print-address=1 >"$dir/address" 2>"$dir/daemon.log" &
  PRIVATE_BUS_PID=$!
  local tries
  for tries in $(seq 1 300); do
    [ -s "$dir/address" ] && break
    sleep 0.05
  done
  [ -s "$dir/address" ] || { cat "$dir/daemon.log" >&2; return 1; }
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$dir/address")
  export DBUS_SESSION_BUS_ADDRESS
}

# The process id of the service on the private bus, if it runs.
private_bus_service_pid() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID io.github.quenmor.Quenmor 2>/dev/null |
    sed -n 's/^(uint32 \([0-9]*\),)$/\1/p'
}

# Stops the service the bus started, then the bus.
stop_private_bus() {
  [ -n "$PRIVATE_BUS_PID" ] || return 0
  local service_pid
  service_pid=$(private_bus_service_pid)
  if [ -n "$service_pid" ]; then
    kill "$service_pid" 2>/dev/null
    local tries
    for tries in $(seq 1 100); do
      kill -0 "$service_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -9 "$service_pid" 2>/dev/null
  fi
  kill "$PRIVATE_BUS_PID" 2>/dev/null
  wait "$PRIVATE_BUS_PID" 2>/dev/null
  PRIVATE_BUS_PID=""
}
