#!/usr/bin/env bash
# Installs what building and running need (scripts/packages/run.txt), builds the programs
# (tests and benchmarks off) and starts the demo.
# The options are given on every run, so a later test command turns the tests on again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
bash scripts/build.sh -DVORTA_TESTS=OFF -DVORTA_BENCH=OFF
exec "${VORTA_BUILD_DIR:-build}/runtime/vorta"
