#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test in two build trees:
# build/ as the application ships, and build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any sanitizer report fails the run. Both trees run
# every test, whatever the first one shows; the exit status is non-zero if either failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VW_BUILD_DIR:-$root/build}"
asan="${VW_ASAN_BUILD_DIR:-$root/build-asan}"
jobs="${VW_JOBS:-$(nproc 2>/dev/null || echo 4)}"
export VW_JOBS="$jobs"
export QT_QPA_PLATFORM=offscreen

"$root/scripts/deps.sh" test

run_tests() {
  echo "== tests in $1"
  (cd "$1" && ctest --output-on-failure -j "$jobs" --timeout 600)
}

failed=()
VW_BUILD_DIR="$build" "$root/scripts/build.sh"
run_tests "$build" || failed+=("$build")

# The sanitizers' options hold for the build too: test discovery runs every test program.
# A leak report fails a test like any other (Qt, fontconfig and CUPS as used here leave
# none at exit, so nothing is suppressed).
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
if [ ! -f "$asan/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVW_BUILD_BENCH=OFF \
    -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize"
fi
VW_BUILD_DIR="$asan" "$root/scripts/build.sh"
run_tests "$asan" || failed+=("$asan")

if [ ${#failed[@]} -gt 0 ]; then
  echo "Tests failed in: ${failed[*]}" >&2
  exit 1
fi
echo "Every test passed in $build and in $asan."
