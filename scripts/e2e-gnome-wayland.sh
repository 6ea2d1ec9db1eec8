#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the end-to-end tests on a headless GNOME Wayland session: mutter as the Wayland compositor
# with a virtual monitor of 1280x1024, the programs on its XWayland. Arguments go to ctest (for
# example -R speech); the build folder is build/ unless BUILD says otherwise.
cd "$(dirname "$0")/.." || exit 1
QUENMOR_DESKTOP=gnome-wayland exec scripts/with-desktop.sh \
  ctest --test-dir "${BUILD:-build}" -L e2e --output-on-failure "$@"
