#!/usr/bin/env bash
# Installs what is missing of every list in scripts/packages/, builds everything (tests and
# benchmarks on, whatever an earlier configure chose), runs the whole show under the sanitizers
# and then every test; finding no test is a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
bash scripts/build.sh -DVORTA_TESTS=ON -DVORTA_BENCH=ON
# The whole show under AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/.
bash scripts/sanitize_show.sh
cd "${VORTA_BUILD_DIR:-build}"
ctest --output-on-failure --no-tests=error -j"$(nproc)" --timeout 600
