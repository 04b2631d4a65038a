// Texture storage and textures sampled from IFF pictures.
#include <cstdlib>
#include <cstring>

#include "engine3d/texture.h"
#include "picture/iff.h"

constexpr int tex_align = 1024;
constexpr int tex_lead = 2048;

// The texture starts 2,048 bytes past the block's start rounded down to 1,024, so between
// 1,025 and 2,048 bytes in; the word before it keeps the block for tex_free.
texture *tex_alloc(int32_t bits)
{
    size_t bytes = (size_t)((bits + 7) / 8) * tex_texels + tex_lead;
    uint8_t *block = (uint8_t *)malloc(bytes);
    if (!block)
        return nullptr;
    texture *tex = block + tex_lead - ((uintptr_t)block & (tex_align - 1));
    memcpy(tex - sizeof block, &block, sizeof block);
    return tex;
}

void tex_free(texture *tex)
{
    if (!tex)
        return;
    uint8_t *block;
    memcpy(&block, tex - sizeof block, sizeof block);
    free(block);
}

// Decodes the picture into a zeroed buffer of width x height bytes, one byte a pixel; null on
// failure. The decode buffer holds the larger of the pixels and the decoded body: a bit-plane
// body of more than 8 planes is larger than its pixels.
static uint8_t *tex_decode_pixels(const asset_ref &picture, uint8_t *palette)
{
    size_t pixels = (size_t)iff_width * (size_t)iff_height;
    size_t body = (size_t)iff_body_size();
    uint8_t *first = (uint8_t *)calloc(pixels > body ? pixels : body, 1);
    if (!first)
        return nullptr;
    if (!iff_decode(picture, first, palette)) {
        free(first);
        return nullptr;
    }
    if (iff_is_pbm)
        return first;
    uint8_t *chunky = (uint8_t *)calloc(pixels, 1);
    if (chunky)
        iff_planar_to_chunky(first, chunky);
    free(first);
    return chunky;
}

// ByteRun1 writes at most 128 bytes for every two bytes it reads, and a bit-plane body holds
// at least one byte for every 16 pixels (a row of 15 pixels keeps one byte a plane); a body of
// no bytes (fewer than 8 columns, or no planes) decodes to black pixels.
constexpr uint64_t tex_unpack_ratio = 64;
constexpr uint64_t tex_pixels_per_body_byte = 16;

// A picture the texture loaders take: pixels to sample, a body and pixels its data can hold,
// and at most tex_picture_max_pixels of either. Checked on the header alone, before anything
// is allocated, so a few bytes that claim a huge picture cost nothing.
int32_t tex_picture_fits(uint64_t data_size)
{
    if (iff_width < 1 || iff_height < 1)
        return 0;
    uint64_t pixels = (uint64_t)iff_width * (uint64_t)iff_height;
    uint64_t body = iff_body_size();
    uint64_t most = tex_unpack_ratio * data_size;
    if (pixels > tex_picture_max_pixels || body > tex_picture_max_pixels)
        return 0;
    return body <= most && pixels <= tex_pixels_per_body_byte * most;
}

// Nearest-neighbour sampling into 256 x 256 texels: a dimension of 256 or more gives its first
// 256 rows or columns, a smaller one is stretched by repeating them.
void tex_sample(texture *tex, const uint8_t *pixels, int32_t width, int32_t height)
{
    int32_t hs = height < tex_size ? height : tex_size;
    int32_t ws = width < tex_size ? width : tex_size;
    for (int32_t y = 0; y < tex_size; y++) {
        const uint8_t *row = pixels + (size_t)((y * hs) >> 8) * width;
        for (int32_t x = 0; x < tex_size; x++)
            tex[y * tex_size + x] = row[(x * ws) >> 8];
    }
}

texture *tex_from_iff(const asset_ref &picture, uint8_t *palette)
{
    if (!iff_decode(picture, nullptr, nullptr) || !tex_picture_fits(picture.size))
        return nullptr;
    int32_t width = iff_width, height = iff_height;
    texture *tex = tex_alloc(8);
    if (!tex)
        return nullptr;
    uint8_t *pixels = tex_decode_pixels(picture, palette);
    if (!pixels) {
        tex_free(tex);
        return nullptr;
    }
    // The spare texels stay 0.
    memset(tex, 0, tex_texels);
    tex_sample(tex, pixels, width, height);
    free(pixels);
    return tex;
}
