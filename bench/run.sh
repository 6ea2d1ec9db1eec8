#!/usr/bin/env bash
# Runs every benchmark of the project, one table after another, on the private desktop.
set -uo pipefail
build=${1:-build}
here=$(dirname "$0")
for bench in "$build"/bench/*/quenmor_bench_*; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  QT_QPA_PLATFORM=offscreen "$bench"
done
echo "== idle"
"$here/idle.sh" "$build/quenmor" 10
