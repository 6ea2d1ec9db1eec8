#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the end-to-end tests on a headless KDE Plasma Wayland session's compositor: kwin_wayland
# with a virtual output of 1280x1024, the programs on its XWayland. Arguments go to ctest (for
# example -R speech); the build folder is build/ unless BUILD says otherwise.
cd "$(dirname "$0")/.." || exit 1
QUENMOR_DESKTOP=kwin-wayland exec scripts/with-desktop.sh \
  ctest --test-dir "${BUILD:-build}" -L e2e --output-on-failure "$@"
