#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Puts Merlin on the desktop with a command in his pop-up menu and answers it: right-click him and
choose "What's the time?" (or say "what time is it" where voice input works). Ctrl+C ends it.

Uses the Quenmor session service through GLib's own D-Bus bindings (Debian: python3-gi).
"""
import signal
import sys
import time

from gi.repository import Gio, GLib

NAME = "io.github.quenmor.Quenmor"
CHARACTERS = "/io/github/quenmor/Characters"


def proxy(bus, path, interface):
    return Gio.DBusProxy.new_sync(bus, Gio.DBusProxyFlags.DO_NOT_LOAD_PROPERTIES, None,
                                  NAME, path, interface)


def call(target, method, signature=None, *arguments, timeout_ms=30000):
    parameters = GLib.Variant(signature, arguments) if signature else None
    return target.call_sync(method, parameters, Gio.DBusCallFlags.NONE, timeout_ms, None).unpack()


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    characters = proxy(bus, CHARACTERS, "io.github.quenmor.Characters1")
    (path,) = call(characters, "Load", "(ss)", "Merlin", "Merlin.acs")
    merlin = proxy(bus, path, "io.github.quenmor.Character1")
    loop = GLib.MainLoop()

    def on_signal(_proxy, _sender, name, parameters):
        if name == "Command" and parameters.unpack()[0] == "Time":
            call(merlin, "Speak", "(ss)", time.strftime("It is %H:%M."), "")
        elif name == "Command":
            print(f"answer_menu_command: unknown command {parameters.unpack()[0]}", file=sys.stderr)

    merlin.connect("g-signal", on_signal)
    # name, caption ('&' marks the access key), voice phrase, enabled, visible
    call(merlin, "AddCommand", "(sssbb)", "Time", "What's the &time?", "what time is it", True, True)
    call(merlin, "Show", "(b)", False)
    call(merlin, "Speak", "(ss)", "Right-click me and ask for the time.", "")
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGINT, loop.quit)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    print("answer_menu_command: ready; Ctrl+C ends", flush=True)
    loop.run()
    # Leaving the bus would unload him as well; this hides him at once.
    call(characters, "Unload", "(s)", "Merlin")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except GLib.Error as error:
        print(f"answer_menu_command: {error.message}", file=sys.stderr)
        sys.exit(3)
