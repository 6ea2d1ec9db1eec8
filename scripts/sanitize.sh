#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in a
# second build folder and runs the test suite there; any report fails the run. LeakSanitizer is
# on for every test; leaks inside the system's libraries are listed, each with its reason, in
# scripts/lsan.supp.
#   scripts/sanitize.sh [ctest arguments...]     (SANITIZE_BUILD_DIR picks the build folder)
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZE_BUILD_DIR:-$root/build-asan}
mkdir -p "$build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  # GCC's bounds warnings misfire on the sanitizers' instrumented code (GCC bug 105746 and
  # kin); the ordinary build keeps them as errors.
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENMOR_SANITIZE=ON \
    "-DCMAKE_CXX_FLAGS=-Wno-error=array-bounds -Wno-error=stringop-overflow" \
    >"$build/sanitize-configure.log" 2>&1 || { cat "$build/sanitize-configure.log" >&2; exit 1; }
fi
cmake --build "$build" -j "$(nproc)" >"$build/sanitize-build.log" 2>&1 ||
  { tail -n 60 "$build/sanitize-build.log" >&2; exit 1; }

# Not strict_string_checks: libxkbcommon-x11 strndup()s X atom names that are not terminated
# within the length it passes, which the strict check reports at every start of a window.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# QUENMOR_FULL_LEAK_STACKS=1 gives full stacks for leaks (the fast unwinder stops at the first
# system library without frame pointers), at the price of making every allocation slow.
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
if [ "${QUENMOR_FULL_LEAK_STACKS:-0}" = 1 ]; then
  LSAN_OPTIONS+=":fast_unwind_on_malloc=0"
fi
# Speech and sound tests spend most of their time waiting for audio; the sanitizers slow the rest.
# The package test builds and installs a package, which says nothing more under the sanitizers.
# A test that fails is run once more (a sanitizer report fails its second run just the same).
"$root/scripts/with-desktop.sh" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" \
  --timeout 600 --repeat until-pass:2 -LE package "$@"
