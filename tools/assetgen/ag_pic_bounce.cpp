// Stand-in: the bounce scene: the two backgrounds and the mesh textures.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_draw.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

ag_picture ag_pic_bounce_bg1()
{
    return ag_plain(320, 240, ag_col{30, 10, 60}, ag_col{240, 120, 60}, "pic_bounce_bg1", 255, 204);
}

ag_picture ag_pic_bounce_bg2()
{
    return ag_plain(320, 240, ag_col{10, 40, 60}, ag_col{120, 240, 160}, "pic_bounce_bg2", 253, 205);
}

// Concentric rings in the groups 4s (s = 1..7) and 0: indices 0..63 only.
ag_picture ag_pic_bounce_back()
{
    ag_picture p = ag_picture_make(320, 200);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            p.pix[(size_t)y * 320 + x] = (uint8_t)(4 * ((int)(std::hypot(x - 113.0f, y - 89.0f) / 9) % 8));
    ag_grey_palette(p);
    return p;
}

// Checks of groups 1..14 with four shades each; entries 4s hold the group colours.
ag_picture ag_pic_bounce_front()
{
    ag_picture p = ag_picture_make(320, 200);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            p.pix[(size_t)y * 320 + x] = (uint8_t)(4 * (1 + (x / 32 + y / 32 * 3) % 14) + (x / 8 + y / 8) % 4);
    for (int s = 0; s < 16; s++) {
        float a = s * 0.4f;
        p.palette[12 * s] = (uint8_t)(128 + 120 * std::sin(a));
        p.palette[12 * s + 1] = (uint8_t)(128 + 120 * std::sin(a + 2.1f));
        p.palette[12 * s + 2] = (uint8_t)(128 + 120 * std::sin(a + 4.2f));
    }
    return p;
}
