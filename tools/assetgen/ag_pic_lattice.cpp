// Stand-in: the lattice: the edge overlay and the environment picture.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_draw.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

// One run at the right edge of every row, 41-91 pixels; index 0 transparent.
ag_picture ag_pic_lattice_overlay()
{
    ag_rgb c = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    for (int y = 0; y < 240; y++)
        ag_chrome_run(c, y, 66 + (int)std::lround(25 * std::sin(y / 17.0f)), true);
    return ag_quantize(c, 102, true, 0);
}

// Indices 0..14 only; entries 0-15, 16-31 and 32-47 three tinted ramps, entry 0 black.
ag_picture ag_pic_envmap()
{
    ag_picture p = ag_picture_make(320, 200);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            float dx = (x - 128) / 121.0f, dy = (y - 100) / 95.0f;
            float bottle = std::abs(x - 100) < 22 + (y > 80 ? 0 : -12) && y > 30 && y < 180 ? 0.35f : 0;
            float glass = std::abs(x - 170) < 18 + (y - 90) * 0.1f && y > 90 && y < 170 ? 0.25f : 0;
            float v = std::clamp(0.9f - 0.6f * (dx * dx + dy * dy) + bottle + glass, 0.0f, 1.0f);
            p.pix[(size_t)y * 320 + x] = (uint8_t)std::lround(v * 14);
        }
    const ag_col tint[3] = {{150, 255, 170}, {160, 190, 255}, {255, 190, 140}};
    for (int r = 0; r < 3; r++)
        for (int i = 0; i < 16; i++) {
            ag_col c = ag_shade(tint[r], i / 15.0f);
            p.palette[3 * (16 * r + i)] = (uint8_t)c.r;
            p.palette[3 * (16 * r + i) + 1] = (uint8_t)c.g;
            p.palette[3 * (16 * r + i) + 2] = (uint8_t)c.b;
        }
    return p;
}
