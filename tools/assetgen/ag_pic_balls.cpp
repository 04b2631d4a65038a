// Stand-in: the balls: the room, the ball textures and the overlay figures.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_draw.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

ag_picture ag_pic_balls_bg()
{
    return ag_plain(320, 240, ag_col{60, 58, 55}, ag_col{170, 160, 140}, "pic_balls_bg", 221, 202);
}

// Four ball textures of 51 x 51 in the top rows; index 0 (black) everywhere else.
ag_picture ag_pic_balls_tex()
{
    ag_rgb c = ag_rgb_make(320, 100, ag_col{0, 0, 0});
    const ag_col hue[4] = {{220, 60, 40}, {40, 160, 230}, {230, 200, 50}, {120, 220, 90}};
    for (int k = 0; k < 4; k++)
        for (int y = 0; y < 51; y++)
            for (int x = 0; x < 51; x++)
                if (std::hypot(x - 25.0f, y - 25.0f) <= 25.5f)
                    c.px[(size_t)y * 320 + k * 51 + x] = ag_ball(hue[k], x - 25.0f, y - 25.0f, 25.5f);
    return ag_quantize(c, 131, true, 0);
}

// Two figures, one in each 120 x 140 box (columns 0-119 and 160-279, rows 70-209).
ag_picture ag_pic_balls_overlay()
{
    ag_rgb c = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    for (int f = 0; f < 2; f++)
        for (int y = 70; y < 210; y++)
            for (int x = 0; x < 120; x++) {
                float hx = x - 60.0f;
                bool head = std::hypot(hx, y - 100.0f) < 16;
                bool body = std::abs(hx) < 22 - (y - 120) * 0.05f && y >= 118 && y < 200;
                if (head || body)
                    c.px[(size_t)y * 320 + f * 160 + x] = ag_ball(f ? ag_col{200, 120, 220} : ag_col{120, 220, 200}, hx, y - 150.0f, 70);
            }
    return ag_quantize(c, 254, true, 0);
}
