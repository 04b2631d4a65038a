// Stand-in: the orbit scene's background: a head turning on black.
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

// A head on black: index 0 is the black background, 1..255 a skin ramp that is never black.
uint8_t ag_head_pixel(int k, int frames, int x, int y)
{
    float a = 2 * 3.14159265f * k / frames; // one turn over the loop, seamless at the end
    float dx = (x - 80) / 38.0f, dy = (y - 58) / 48.0f;
    float r2 = dx * dx + dy * dy;
    float nose_x = std::sin(a) * 0.8f;
    bool nose = std::cos(a) > 0 && std::hypot(dx - nose_x, dy * 1.6f) < 0.16f;
    if (r2 >= 1 && !nose)
        return 0;
    float light = 0.35f + 0.65f * std::sqrt(std::max(1 - r2, 0.0f)) * (0.75f + 0.25f * std::cos(a - dx));
    if (nose)
        light = std::min(light + 0.25f, 1.0f);
    return (uint8_t)std::clamp((int)(light * 254) + 1, 1, 255);
}

} // namespace

ag_bytes ag_anim_orbit_bg()
{
    uint8_t pal[768];
    for (int i = 0; i < 256; i++) {
        pal[3 * i] = (uint8_t)std::min(255, i * 235 / 255 + (i ? 12 : 0));
        pal[3 * i + 1] = (uint8_t)(i * 180 / 255 + (i ? 6 : 0));
        pal[3 * i + 2] = (uint8_t)(i * 150 / 255 + (i ? 4 : 0));
    }
    return ag_anim_write(ag_index_frames(51, pal, ag_head_pixel));
}
