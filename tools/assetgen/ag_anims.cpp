// Frame animation stand-ins: u32 frame count, u32 offsets, then frames of a 768-byte palette
// and 160 x 120 indices, every frame with the same palette.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_meshes.h"

namespace {

constexpr int ag_anim_w = 160, ag_anim_h = 120;

using ag_frame_fn = uint8_t (*)(int k, int frames, int x, int y);

ag_bytes ag_anim(int frames, const uint8_t *palette, ag_frame_fn pixel)
{
    ag_bytes b;
    ag_le32(b, (uint32_t)frames);
    for (int k = 0; k < frames; k++)
        ag_le32(b, (uint32_t)(4 + 4 * frames + (ag_anim_w * ag_anim_h + 768) * k));
    for (int k = 0; k < frames; k++) {
        b.insert(b.end(), palette, palette + 768);
        for (int y = 0; y < ag_anim_h; y++)
            for (int x = 0; x < ag_anim_w; x++)
                b.push_back(pixel(k, frames, x, y));
    }
    return b;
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

ag_bytes ag_anim_orbit_bg()
{
    uint8_t pal[768];
    for (int i = 0; i < 256; i++) {
        pal[3 * i] = (uint8_t)std::min(255, i * 235 / 255 + (i ? 12 : 0));
        pal[3 * i + 1] = (uint8_t)(i * 180 / 255 + (i ? 6 : 0));
        pal[3 * i + 2] = (uint8_t)(i * 150 / 255 + (i ? 4 : 0));
    }
    return ag_anim(51, pal, ag_head_pixel);
}

ag_bytes ag_anim_curtain()
{
    uint8_t pal[768];
    for (int i = 0; i < 256; i++) {
        bool figure = i >= 200;
        pal[3 * i] = (uint8_t)(figure ? 30 + (i - 200) : i / 4);
        pal[3 * i + 1] = (uint8_t)(figure ? 30 + (i - 200) : i / 3);
        pal[3 * i + 2] = (uint8_t)(figure ? 40 + (i - 200) : std::min(255, i + 60));
    }
    return ag_anim(20, pal, ag_roll_pixel);
}
