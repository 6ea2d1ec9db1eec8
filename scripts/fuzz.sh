#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each of them for the given number of seconds, all at once. Fails when any target finds a
# crash; the input that crashed is kept in <build>/fuzz-artifacts/.
#   scripts/fuzz.sh [seconds] [target...]     (FUZZ_BUILD_DIR picks the build folder)
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
targets=("$@")
[ ${#targets[@]} -eq 0 ] &&
  targets=(fuzz_character_file fuzz_plain_png fuzz_manifest fuzz_zip_archive fuzz_conversion
    fuzz_version_info fuzz_bus_adaptor fuzz_sprite_sheet fuzz_notify_call fuzz_speechd_protocol)

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is not installed (Debian packages clang and libclang-rt-14-dev)" >&2
  exit 1
fi
mkdir -p "$build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUENMOR_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    >"$build/fuzz-configure.log" 2>&1 || { cat "$build/fuzz-configure.log" >&2; exit 1; }
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >"$build/fuzz-build.log" 2>&1 ||
  { tail -n 60 "$build/fuzz-build.log" >&2; exit 1; }

# Every library the targets link is compiled with the fuzzer's coverage (the flags above).
# Qt reads nothing from a display here; the readers are plain functions of their bytes.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# The system libraries' own caches (fontconfig's, once the adaptor's characters lay out text).
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"
pids=()
for target in "${targets[@]}"; do
  # New inputs go to the build folder's corpus; the committed seeds are only read.
  work="$build/fuzz-corpus/$target"
  mkdir -p "$work"
  seeds="$root/fuzz/corpus/$target"
  [ -d "$seeds" ] || seeds=""
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$target-" \
    "$work" $seeds >"$build/fuzz-logs/$target.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log="$build/fuzz-logs/$target.log"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
    echo "fuzz: $target: ${runs:-?} executions in ${seconds} s, no crash"
  else
    status=1
    echo "fuzz: $target: FAILED (log $log)" >&2
    grep -E -A 30 'ERROR: |runtime error|deadly signal|Test unit written' "$log" | head -n 60 >&2
  fi
done
exit $status
