#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs a long command, then has Merlin say how it ended: say_when_done.py COMMAND [ARGUMENTS...]

Uses the Quenmor session service through GLib's own D-Bus bindings (Debian: python3-gi).
Exits with the command's own status.
"""
import subprocess
import sys

from gi.repository import Gio, GLib

NAME = "io.github.quenmor.Quenmor"
CHARACTERS = "/io/github/quenmor/Characters"


def proxy(bus, path, interface):
    return Gio.DBusProxy.new_sync(bus, Gio.DBusProxyFlags.DO_NOT_LOAD_PROPERTIES, None,
                                  NAME, path, interface)


def call(target, method, signature=None, *arguments, timeout_ms=30000):
    parameters = GLib.Variant(signature, arguments) if signature else None
    return target.call_sync(method, parameters, Gio.DBusCallFlags.NONE, timeout_ms, None).unpack()


def say(text):
    """Loads Merlin, shows him, says `text`, waits until it has been heard, hides him."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    characters = proxy(bus, CHARACTERS, "io.github.quenmor.Characters1")
    (path,) = call(characters, "Load", "(ss)", "Merlin", "Merlin.acs")
    merlin = proxy(bus, path, "io.github.quenmor.Character1")

    loop = GLib.MainLoop()
    ended = {}
    awaited = []

    def on_signal(_proxy, _sender, signal, parameters):
        if signal == "RequestFinished":
            request, status, message = parameters.unpack()
            ended[request] = (status, message)
            if request in awaited:
                loop.quit()

    merlin.connect("g-signal", on_signal)
    try:
        for method, signature, arguments in (("Show", "(b)", (False,)),
                                             ("Speak", "(ss)", (text, "")),
                                             ("Hide", "(b)", (False,))):
            (request,) = call(merlin, method, signature, *arguments)
            awaited[:] = [request]
            # The signal comes after the reply, through the main loop.
            if request not in ended:
                loop.run()
            status, message = ended[request]
            if status != "done":
                print(f"say_when_done: {method}: {status} {message}", file=sys.stderr)
                break
    finally:
        call(characters, "Unload", "(s)", "Merlin")


def main():
    if len(sys.argv) < 2:
        print("usage: say_when_done.py COMMAND [ARGUMENTS...]", file=sys.stderr)
        return 2
    status = subprocess.call(sys.argv[1:])
    name = sys.argv[1].rsplit("/", 1)[-1]
    if status == 0:
        say(f"{name} is done.")
    else:
        say(f"{name} failed with status {status}.")
    return status


if __name__ == "__main__":
    try:
        sys.exit(main())
    except GLib.Error as error:
        print(f"say_when_done: {error.message}", file=sys.stderr)
        sys.exit(3)
