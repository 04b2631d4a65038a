#!/usr/bin/env bash
# Builds the decoder's fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and runs it.
# Usage: fuzz/iff/run.sh SECONDS [merge]   (after a normal build in build/, or in the folder
# named by VORTA_BUILD_DIR)
# New interesting inputs land in BUILD/fuzz-iff/corpus; fuzz/iff/corpus is the small corpus
# that the tests replay (refresh it with: run.sh SECONDS merge).
set -euo pipefail
usage() {
  echo "usage: fuzz/iff/run.sh SECONDS [merge]" >&2
  exit 2
}
fail() {
  echo "fuzz/iff/run.sh: $*" >&2
  exit 1
}
[ $# -ge 1 ] && [ $# -le 2 ] || usage
# SECONDS: 1 to 2147483647 (the most libFuzzer takes) in decimal digits only, counted before
# the shell's arithmetic sees them, as that wraps at 2^64.
[[ $1 =~ ^0*([0-9]{1,10})$ ]] || usage
secs=$((10#${BASH_REMATCH[1]}))
[ "$secs" -ge 1 ] && [ "$secs" -le 2147483647 ] || usage
[ $# -eq 1 ] || [ "$2" = merge ] || usage
merge=${2:-}
cd "$(dirname "$0")/../.."
build="${VORTA_BUILD_DIR:-build}"
pictures=("$build"/assets_gen/pic_*.bin)
[ -f "${pictures[0]}" ] || fail "no pictures in $build/assets_gen: build first (bash scripts/build.sh)"
command -v clang++ > /dev/null || fail "clang++ is not installed"
out=$build/fuzz-iff

# Until the fuzzer runs, a failure takes away the folder that this run made.
made=
[ -e "$out" ] || made=$out
trap '[ -z "$made" ] || rm -rf "$made"' EXIT
mkdir -p "$out/corpus" "$out/seeds"
cp "${pictures[@]}" "$out/seeds/"
cp fuzz/iff/corpus/* "$out/seeds/" 2>/dev/null || true
clang++ -std=c++20 -O1 -g -I. -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  fuzz/iff/iff_fuzz.cpp fuzz/iff/iff_fuzz_one.cpp picture/iff_state.cpp picture/iff_decode.cpp \
  picture/iff_planar.cpp -o "$out/iff_fuzz"
made=
"$out/iff_fuzz" -max_len=8192 -max_total_time="$secs" -print_final_stats=1 "$out/corpus" "$out/seeds"
if [ "$merge" = merge ]; then
  mkdir -p fuzz/iff/corpus
  "$out/iff_fuzz" -merge=1 -max_len=8192 fuzz/iff/corpus "$out/corpus"
fi
