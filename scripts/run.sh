#!/usr/bin/env bash
# Installs what is missing, builds and starts the demo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh -DVORTA_TESTS=OFF -DVORTA_BENCH=OFF
exec build/runtime/vorta
