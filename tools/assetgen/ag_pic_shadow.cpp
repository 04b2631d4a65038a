// The shadow scene's palette: a lit shading ramp in entries 1 to 127; the pixels only show it.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_draw.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

// Only the colour map counts: entries 1..127 a lit ramp from dark to bright.
ag_picture ag_pic_shadow_pal()
{
    ag_picture p = ag_picture_make(320, 200);
    for (int i = 1; i < 128; i++) {
        float t = i / 127.0f;
        p.palette[3 * i] = (uint8_t)std::lround(20 + 235 * std::pow(t, 0.9f));
        p.palette[3 * i + 1] = (uint8_t)std::lround(12 + 210 * std::pow(t, 1.2f));
        p.palette[3 * i + 2] = (uint8_t)std::lround(30 + 170 * std::pow(t, 1.6f));
    }
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            p.pix[(size_t)y * 320 + x] = (uint8_t)(1 + y * 127 / 200);
    return p;
}
