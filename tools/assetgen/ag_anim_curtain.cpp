// Stand-in: the curtain's animation: a figure rolling over a blue floor.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_anim.h"
#include "tools/assetgen/ag_meshes.h"

namespace {

// Frames drawn straight as indices into one palette.
std::vector<ag_picture> ag_index_frames(int frames, const uint8_t *palette, uint8_t (*pixel)(int, int, int, int))
{
    std::vector<ag_picture> out;
    for (int k = 0; k < frames; k++) {
        ag_picture p = ag_picture_make(ag_anim_w, ag_anim_h);
        std::copy(palette, palette + 768, p.palette);
        for (int y = 0; y < ag_anim_h; y++)
            for (int x = 0; x < ag_anim_w; x++)
                p.pix[(size_t)y * ag_anim_w + x] = pixel(k, frames, x, y);
        out.push_back(p);
    }
    return out;
}

// A dark figure rolling over a blue floor.
uint8_t ag_roll_pixel(int k, int frames, int x, int y)
{
    float cx = 30 + 100.0f * k / (frames - 1), cy = 78;
    float a = 3.0f * k / (frames - 1);
    float dx = x - cx, dy = y - cy;
    float u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
    if (u * u / 400 + v * v / 100 < 1)
        return (uint8_t)(200 + (int)(u + 20));
    return (uint8_t)(y < 60 ? 20 + y : 100 + (y - 60) / 2);
}

} // namespace

ag_bytes ag_anim_curtain()
{
    uint8_t pal[768];
    for (int i = 0; i < 256; i++) {
        bool figure = i >= 200;
        pal[3 * i] = (uint8_t)(figure ? 30 + (i - 200) : i / 4);
        pal[3 * i + 1] = (uint8_t)(figure ? 30 + (i - 200) : i / 3);
        pal[3 * i + 2] = (uint8_t)(figure ? 40 + (i - 200) : std::min(255, i + 60));
    }
    return ag_anim_write(ag_index_frames(20, pal, ag_roll_pixel));
}
