#!/usr/bin/env bash
# Configures and builds the programs, tests and benchmarks into build/ (or the folder named by
# VORTA_BUILD_DIR). The options come after the defaults, so -DVORTA_TESTS=OFF and the like win;
# without them every configure turns the tests and benchmarks on, whatever the cache holds.
# A new folder is set up for Ninja when it is installed; a folder keeps the generator it has.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${VORTA_BUILD_DIR:-build}"
generator=()
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja > /dev/null; then
  generator=(-G Ninja)
fi
cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DVORTA_TESTS=ON -DVORTA_BENCH=ON "$@"
cmake --build "$dir" -j"$(nproc)"
