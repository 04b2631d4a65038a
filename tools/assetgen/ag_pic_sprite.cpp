// Stand-in: the sprite part: the hand, the zooming face and the foot.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_draw.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

// A hand: palm and five fingers within columns 120-319, rows 1-179; palette entry 0 black.
ag_picture ag_pic_sprite()
{
    ag_rgb c = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    for (int y = 1; y < 180; y++)
        for (int x = 120; x < 320; x++) {
            bool palm = std::hypot((x - 220) / 50.0f, (y - 130) / 45.0f) < 1;
            bool finger = false;
            for (int k = 0; k < 4; k++) {
                float fx = 178 + k * 28.0f, top = 30 + std::abs(k - 1.5f) * 14;
                finger |= std::abs(x - fx) < 11 && y > top && y < 120;
            }
            finger |= std::hypot((x - 150) / 14.0f, (y - 120) / 38.0f) < 1 && y < 135 && x < 180;
            if (palm || finger)
                c.px[(size_t)y * 320 + x] = ag_ball(ag_col{230, 170, 130}, x - 220.0f, y - 100.0f, 160);
        }
    return ag_quantize(c, 24, true, 0);
}

ag_picture ag_pic_sprite_bg()
{
    return ag_plain(320, 240, ag_col{20, 30, 40}, ag_col{200, 170, 120}, "pic_sprite_bg", 30, 203);
}

// A foot in the lower rows; index 0 transparent.
ag_picture ag_pic_sprite_bouncer()
{
    ag_rgb c = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    for (int y = 150; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            bool sole = std::hypot((x - 160) / 90.0f, (y - 205) / 30.0f) < 1;
            bool heel = std::hypot((x - 90) / 32.0f, (y - 195) / 40.0f) < 1;
            bool toe = false;
            for (int k = 0; k < 5; k++)
                toe |= std::hypot(x - (232.0f + k * 11), y - (188.0f + k * 4)) < 9 - k;
            if (sole || heel || toe)
                c.px[(size_t)y * 320 + x] = ag_ball(ag_col{235, 180, 150}, x - 160.0f, y - 190.0f, 120);
        }
    return ag_quantize(c, 32, true, 0);
}
