// The fire's blob stamp and heat palette.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_draw.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

// Stamp: a disc 19 pixels across centred on (9, 9) of value 1; colour map: the fire's heat
// ramp in entries 0..60, black through red and orange to pale yellow.
ag_picture ag_pic_fire_blob()
{
    ag_picture p = ag_picture_make(320, 200);
    for (int y = 0; y < 19; y++)
        for (int x = 0; x < 19; x++)
            if ((x - 9) * (x - 9) + (y - 9) * (y - 9) <= 90)
                p.pix[(size_t)y * 320 + x] = 1;
    const ag_col stops[4] = {{0, 0, 0}, {200, 20, 0}, {255, 140, 0}, {255, 250, 200}};
    for (int i = 0; i <= 60; i++) {
        float t = i / 20.0f;
        int s = std::min((int)t, 2);
        ag_col c = ag_mix(stops[s], stops[s + 1], t - s);
        p.palette[3 * i] = (uint8_t)std::lround(c.r);
        p.palette[3 * i + 1] = (uint8_t)std::lround(c.g);
        p.palette[3 * i + 2] = (uint8_t)std::lround(c.b);
    }
    return p;
}
