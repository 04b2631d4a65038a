// Textures sampled from IFF picture files.
#include <cstdlib>
#include <cstring>

#include "engine3d/mesh_file.h"
#include "picture/iff.h"

// Nearest-neighbour sampling into 256 x 256 texels: a dimension of 256 or more gives its
// first 256 rows or columns, a smaller one is stretched by repeating them.
static void tex_sample(texture *tex, const uint8_t *pixels, int32_t width, int32_t height)
{
    int32_t hs = height < tex_size ? height : tex_size;
    int32_t ws = width < tex_size ? width : tex_size;
    for (int32_t y = 0; y < tex_size; y++) {
        const uint8_t *row = pixels + (size_t)((y * hs) >> 8) * width;
        for (int32_t x = 0; x < tex_size; x++)
            tex[y * tex_size + x] = row[(x * ws) >> 8];
    }
}

// Pixels of the picture file, one byte each, or null. The file is read once and its bytes
// decoded twice, once for the size and once into a buffer of that size, so a file that
// changes between the two cannot make the second decode outgrow the buffer.
static uint8_t *tex_decode_file(const char *path, uint8_t *palette)
{
    uint32_t size = 0;
    uint8_t *bytes = iff_read_file(path, &size);
    if (!bytes)
        return nullptr;
    const asset_ref file = {bytes, size};
    uint8_t *pixels = nullptr;
    if (iff_decode(file, nullptr, nullptr)) {
        int32_t width = iff_width, height = iff_height;
        // Mended: a picture without pixels would leave nothing to sample, and a bit-plane body
        // of more than 8 planes is larger than one byte a pixel; the buffer holds the larger.
        uint64_t count = width > 0 && height > 0 ? (uint64_t)width * (uint64_t)height : 0;
        uint64_t body = iff_body_size();
        uint8_t *buf = count && body ? (uint8_t *)std::malloc(body > count ? body : count) : nullptr;
        if (buf && iff_decode(file, buf, palette)) {
            if (iff_is_pbm) {
                pixels = buf;
                buf = nullptr;
            } else if ((pixels = (uint8_t *)std::malloc(count)) != nullptr) {
                iff_planar_to_chunky(buf, pixels);
            }
        }
        std::free(buf);
    }
    std::free(bytes);
    return pixels;
}

texture *tex_from_iff_file(const char *path, uint8_t *palette)
{
    texture *tex = tex_alloc(8);
    if (!tex)
        return nullptr;
    uint8_t *pixels = tex_decode_file(path, palette);
    if (!pixels) {
        tex_free(tex);
        return nullptr;
    }
    // The spare texels stay 0.
    std::memset(tex, 0, tex_texels);
    tex_sample(tex, pixels, iff_width, iff_height);
    std::free(pixels);
    return tex;
}
