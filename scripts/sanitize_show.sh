#!/usr/bin/env bash
# Runs the whole show through the show harness under AddressSanitizer and
# UndefinedBehaviorSanitizer: configures build-asan/ with -DVORTA_SANITIZE=ON, builds only the
# test programs of tests/show (and what they need: the demo's libraries and the generated
# assets) and runs their tests. Any finding fails the run.
# Usage: bash scripts/sanitize_show.sh [JOBS]   (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-$(nproc)}"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORTA_SANITIZE=ON -DVORTA_BENCH=OFF \
  "${launcher[@]}" >/dev/null

# The test programs are the executables that tests/show/CMakeLists.txt adds.
mapfile -t targets < <(sed -n 's/^add_executable(\([A-Za-z0-9_]*\).*/\1/p' tests/show/CMakeLists.txt)
if [ "${#targets[@]}" -eq 0 ]; then
  echo "sanitize_show: no test program in tests/show" >&2
  exit 1
fi
cmake --build build-asan -j"$jobs" --target "${targets[@]}"

# Leaks are checked at exit; undefined behaviour stops the program (-fno-sanitize-recover).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan/tests/show --output-on-failure -j"$jobs" --timeout 900
