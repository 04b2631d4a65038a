#!/usr/bin/env bash
# Configures and builds the programs, tests and benchmarks into build/ (or the folder named by
# VORTA_BUILD_DIR). The options come after the defaults, so -DVORTA_TESTS=OFF and the like win;
# without them every configure turns the tests and benchmarks on, whatever the cache holds.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${VORTA_BUILD_DIR:-build}"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVORTA_TESTS=ON -DVORTA_BENCH=ON "$@"
cmake --build "$dir" -j"$(nproc)"
