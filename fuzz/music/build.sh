#!/usr/bin/env bash
# Builds the module fuzz target (loader, player and mixer) with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer into build-fuzz/fuzz_module. The mixer's per-sample loops are
# built without comparison tracing, which would otherwise take most of the time of a run;
# their branches still count as coverage.
# Run it as: build-fuzz/fuzz_module -max_len=65536 -max_total_time=600 WORKDIR fuzz/music/corpus
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build-fuzz
mkdir -p "$out/module_objects"
sanitize=(-std=c++20 -O1 -g -I. -fno-omit-frame-pointer -fsanitize=address,undefined
          -fno-sanitize-recover=undefined)
objects=()
for src in sound/*.cpp sound/drivers/*.cpp; do
  obj="$out/module_objects/$(basename "$src" .cpp).o"
  clang++ "${sanitize[@]}" -fsanitize=fuzzer-no-link -fno-sanitize-coverage=trace-cmp -c "$src" -o "$obj"
  objects+=("$obj")
done
clang++ "${sanitize[@]}" -fsanitize=fuzzer fuzz/music/fuzz_module.cpp music/*.cpp "${objects[@]}" \
  -o "$out/fuzz_module"
