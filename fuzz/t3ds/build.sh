#!/usr/bin/env bash
# Builds the libFuzzer targets of the engine's readers with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ (3DS reader, mesh stream, multi-object file,
# camera track with the keyframed camera, picture textures), and the seed writer.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build-fuzz
mkdir -p "$out"
flags=(-std=c++20 -O1 -g -I. -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined)
engine=(engine3d/*.cpp engine3d/raster/*.cpp picture/iff_*.cpp fuzz/t3ds/fuzz_file.cpp)
for target in t3ds mesh_stream mesh_multi camera tex; do
  clang++ "${flags[@]}" "fuzz/t3ds/fuzz_${target}.cpp" "${engine[@]}" -o "$out/fuzz_${target}"
done
clang++ -std=c++20 -O1 -I. fuzz/t3ds/make_seeds.cpp tools/t3dswriter/*.cpp tools/filewrite/*.cpp -o "$out/make_seeds"
