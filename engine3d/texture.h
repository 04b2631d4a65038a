// Textures: 256x256 texels (1 or 4 bytes each) plus 4,096 spare texels, referred to by the
// address of the first texel.
#pragma once
#include <cstdint>

// A texture is its first texel; 32-bit fillers read the same storage as uint32_t words.
using texture = uint8_t;

constexpr int tex_size = 256;
constexpr int tex_spare = 4096;
constexpr int tex_texels = tex_size * tex_size + tex_spare;   // 69,632
