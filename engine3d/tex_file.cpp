// Textures sampled from IFF picture files.
#include <cstdlib>
#include <cstring>

#include "engine3d/mesh_file.h"
#include "picture/iff.h"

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
    if (iff_decode(file, nullptr, nullptr) && tex_picture_fits(size)) {
        // A bit-plane body of more than 8 planes is larger than one byte a pixel; the buffer
        // holds the larger.
        uint64_t count = (uint64_t)iff_width * (uint64_t)iff_height;
        uint64_t body = iff_body_size();
        uint8_t *buf = (uint8_t *)std::calloc(body > count ? body : count, 1);
        if (buf && iff_decode(file, buf, palette)) {
            if (iff_is_pbm) {
                pixels = buf;
                buf = nullptr;
            } else if ((pixels = (uint8_t *)std::calloc(count, 1)) != nullptr) {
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
    uint8_t *pixels = tex_decode_file(path, palette);
    if (!pixels)
        return nullptr;
    texture *tex = tex_alloc(8);
    if (!tex) {
        std::free(pixels);
        return nullptr;
    }
    // The spare texels stay 0.
    std::memset(tex, 0, tex_texels);
    tex_sample(tex, pixels, iff_width, iff_height);
    std::free(pixels);
    return tex;
}
