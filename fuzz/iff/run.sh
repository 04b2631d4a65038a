#!/usr/bin/env bash
# Builds the decoder's fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and runs it.
# Usage: fuzz/iff/run.sh SECONDS   (from the repository root, after a normal build in build/)
# New interesting inputs land in build/fuzz-iff/corpus; fuzz/iff/corpus is the small corpus
# that the tests replay (refresh it with: run.sh SECONDS merge).
set -euo pipefail
cd "$(dirname "$0")/../.."
secs=${1:-600}
out=build/fuzz-iff
mkdir -p "$out/corpus" "$out/seeds"
cp build/assets_gen/pic_*.bin "$out/seeds/"
cp fuzz/iff/corpus/* "$out/seeds/" 2>/dev/null || true
clang++ -std=c++20 -O1 -g -I. -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  fuzz/iff/iff_fuzz.cpp fuzz/iff/iff_fuzz_one.cpp picture/iff_state.cpp picture/iff_decode.cpp \
  picture/iff_planar.cpp -o "$out/iff_fuzz"
"$out/iff_fuzz" -max_len=8192 -max_total_time="$secs" -print_final_stats=1 "$out/corpus" "$out/seeds"
if [ "${2:-}" = merge ]; then
  mkdir -p fuzz/iff/corpus
  "$out/iff_fuzz" -merge=1 -max_len=8192 fuzz/iff/corpus "$out/corpus"
fi
