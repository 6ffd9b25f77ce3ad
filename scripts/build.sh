#!/usr/bin/env bash
# Configures once and builds incrementally. Usage: scripts/build.sh [cmake targets...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VW_BUILD_DIR:-$root/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
jobs="${VW_JOBS:-$(nproc 2>/dev/null || echo 4)}"
if [ $# -gt 0 ]; then
  for t in "$@"; do cmake --build "$build" --target "$t" -j "$jobs"; done
else
  cmake --build "$build" -j "$jobs"
fi
