// Textures: 256x256 texels (1 or 4 bytes each) plus 4,096 spare texels, referred to by the
// address of the first texel; the shading tools that lay textures and palettes out for adding
// light levels to texels.
#pragma once
#include <cstdint>

#include "assets/asset.h"

// A texture is its first texel; 32-bit fillers read the same storage as uint32_t words.
using texture = uint8_t;

constexpr int tex_size = 256;
constexpr int tex_spare = 4096;
constexpr int tex_texels = tex_size * tex_size + tex_spare;   // 69,632

struct object3d;

// Storage of (bits + 7) / 8 bytes a texel, starting on a 1,024-byte boundary; null when the
// heap is exhausted. tex_free takes null too.
texture *tex_alloc(int32_t bits);
void tex_free(texture *tex);
// An 8-bit texture sampled from an IFF picture, its palette into palette (768 bytes); null on
// failure with nothing kept allocated.
texture *tex_from_iff(const asset_ref &picture, uint8_t *palette);

// The largest picture, and body, that the texture loaders decode (4,096 x 4,096 one byte a
// pixel); the texture samples at most 256 x 256 of it.
constexpr uint64_t tex_picture_max_pixels = 4096 * 4096;
// Whether the picture whose header the decoder read last can be decoded from data_size bytes
// of picture data and sampled: width and height of at least 1, a body and pixels that the
// data can hold once unpacked, neither above tex_picture_max_pixels.
int32_t tex_picture_fits(uint64_t data_size);
// Nearest-neighbour sampling of width x height pixels, one byte each, into the 256 x 256 main
// texels.
void tex_sample(texture *tex, const uint8_t *pixels, int32_t width, int32_t height);

// Rounds *n up to a power of two from 2 to 128 and gives its base-2 logarithm.
void shade_pow2(int32_t *n, int32_t *log2);
// Palette of colour groups times light levels: entry s x N + c = colour group s at light c.
void shade_palette(const uint8_t *light, const uint8_t *colour, uint8_t *out, int32_t shades,
                   int32_t step);
void shade_palette_fade(const uint8_t *a, const uint8_t *b, uint8_t *out, int32_t shades,
                        int32_t step, int32_t percent);
// Remaps every main texel t (signed) to (t / divisor) << log2(N): the first entry of its group.
void shade_texture(texture *tex, int32_t shades, int32_t divisor);
// Brightness map of the object's main texture (kept in its tex[3]); remaps the main texture and
// copies the environment map into poly_bump_table. Null when divisor is 0 or on no memory.
uint8_t *shade_bump_prepare(object3d *obj, const uint8_t *palette, int32_t shades, int32_t divisor);
void shade_bump_release(object3d *obj);
