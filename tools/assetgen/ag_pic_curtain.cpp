// pic_curtain: the man in the suit looking out from the lower left, the show's title and a
// line of lettering beside him; above them a plain dark red backdrop that only the curtain's
// widest swings uncover, with the maker's logo.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_figure_bust.h"
#include "tools/assetgen/ag_font.h"
#include "tools/assetgen/ag_letter.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

namespace {

// Row colour of the backdrop: dark red, brighter toward the middle rows.
ag_col ag_curtain_backdrop(int y)
{
    float t = std::abs(y - 150) / 150.0f;
    return ag_mix(ag_col{120, 26, 34}, ag_col{40, 6, 12}, t * t);
}

} // namespace

ag_picture ag_pic_curtain()
{
    ag_rgb canvas = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++)
            canvas.px[(size_t)y * 320 + x] = ag_curtain_backdrop(y);

    // The portrait, rows 118 to 239 at the left: rendered over black and over white, which
    // gives each pixel's coverage, and laid over the backdrop with it.
    const int bx = 8, by = 118, bw = 128, bh = 122;
    const ag_v3 eye = ag_v(1.1f, -0.45f, -4.4f), at = ag_v(0.0f, -0.55f, 0.0f);
    ag_rgb on_black = ag_render(ag_bust_scene(ag_col{0, 0, 0}), bw, bh, eye, at, 0.62f);
    ag_rgb on_white = ag_render(ag_bust_scene(ag_col{255, 255, 255}), bw, bh, eye, at, 0.62f);
    for (int y = 0; y < bh; y++)
        for (int x = 0; x < bw; x++) {
            size_t i = (size_t)y * bw + x;
            float a = std::clamp(1 - (on_white.px[i].g - on_black.px[i].g) / 255.0f, 0.0f, 1.0f);
            ag_col &d = canvas.px[(size_t)(by + y) * 320 + bx + x];
            ag_col c = on_black.px[i];
            d = ag_col{c.r + d.r * (1 - a), c.g + d.g * (1 - a), c.b + d.b * (1 - a)};
        }

    ag_logo(canvas, 160, 40, 44);
    ag_alpha title = ag_text("DejaVuSans-Bold.ttf", "VELKOR 5", 30, 2);
    ag_letter(canvas, title, 228, 140,
              ag_letter_style{ag_col{255, 240, 200}, ag_col{230, 150, 50}, ag_col{40, 8, 10}, 2, 3});
    ag_alpha line1 = ag_text("DejaVuSerif-Bold.ttf", "He keeps on rolling", 13, 1);
    ag_letter(canvas, line1, 228, 186, ag_letter_style{ag_col{240, 225, 215}, ag_col{200, 170, 160}, ag_col{0, 0, 0}, 0, 2});
    ag_alpha line2 = ag_text("DejaVuSerif-Bold.ttf", "and never gets up", 13, 1);
    ag_letter(canvas, line2, 228, 204, ag_letter_style{ag_col{240, 225, 215}, ag_col{200, 170, 160}, ag_col{0, 0, 0}, 0, 2});
    return ag_quantize(canvas, 255, false, 0);
}
