#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the include rules of src/README.md: which folder of src/ may include which, and that no
two of our files include each other, however long the way round.

    scripts/check-includes.py [ROOT]     (ROOT is the project's folder; exits 1 on any fault)
"""
import os
import re
import sys

# What each folder of src/ may include of ours, besides its own files. A folder not named here
# takes the rule of the nearest folder above it that is. engine/file's rooms stand on base/
# alone (and the manifest on the PNG scales); the character file is put together above them.
ALLOWED = {
    "service": [],
    "workarea": [],
    "formats": [],
    "engine": ["service"],
    "engine/file": ["engine/file", "service"],
    "engine/file/base": ["service"],
    "engine/file/zip": ["engine/file/base", "service"],
    "engine/file/png": [],
    "engine/file/manifest": ["engine/file/base", "engine/file/png", "service"],
    "engine/voice": ["engine/file/base", "engine/voice", "service", "workarea"],
    "engine/anim": ["engine/file", "engine/voice", "service"],
    "engine/stage": ["engine/file", "engine/anim", "service", "workarea"],
    "engine/control": ["engine", "service"],
    "engine/modules": ["engine/voice", "engine/anim", "service"],
    "bus": ["bus", "service"],
    "bus/client": ["bus/client", "service"],
    "companion": ["bus/client", "service", "workarea"],
    "speechd": ["speechd", "bus/client", "service", "companion/companion_settings.h"],
    "window": ["formats", "service/languages.h", "workarea"],
    "actions": ["service", "window"],
    "app": [""],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def rule_for(folder):
    while folder not in ALLOWED:
        folder = os.path.dirname(folder)
    return ALLOWED[folder]


def within(path, prefix):
    return prefix == "" or path == prefix or path.startswith(prefix + "/")


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    src = os.path.join(root, "src")
    includes = {}
    for folder, _, files in os.walk(src):
        for name in files:
            if name.endswith((".h", ".cpp")):
                path = os.path.relpath(os.path.join(folder, name), src)
                with open(os.path.join(src, path), encoding="utf-8") as f:
                    named = INCLUDE.findall(f.read())
                # An include is ours when it names a file of src/, from src/ or from the
                # including file's folder; the rest are made by the build or the system's.
                ours = []
                for inc in named:
                    beside = os.path.normpath(os.path.join(os.path.dirname(path), inc))
                    if os.path.exists(os.path.join(src, inc)):
                        ours.append(os.path.normpath(inc))
                    elif os.path.exists(os.path.join(src, beside)):
                        ours.append(beside)
                includes[path] = ours

    faults = []
    for path, ours in sorted(includes.items()):
        folder = os.path.dirname(path)
        allowed = rule_for(folder)
        for inc in ours:
            if os.path.dirname(inc) == folder or any(within(inc, a) for a in allowed):
                continue
            faults.append(f"{path}: includes {inc}, which {folder}/ may not include")

    # Every circle of includes, found by a depth-first walk that keeps the way it came.
    state = {}
    def walk(path, way):
        state[path] = "open"
        for inc in includes.get(path, []):
            if state.get(inc) == "open":
                circle = way[way.index(inc):] + [inc]
                faults.append("includes in a circle: " + " -> ".join(circle))
            elif inc not in state:
                walk(inc, way + [inc])
        state[path] = "done"
    for path in sorted(includes):
        if path not in state:
            walk(path, [path])

    for fault in faults:
        print(fault)
    print(f"{len(includes)} files read, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
