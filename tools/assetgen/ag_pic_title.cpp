// pic_title: the production's title "Velkor 5" in metal lettering over a blue marbled texture.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_font.h"
#include "tools/assetgen/ag_letter.h"
#include "tools/assetgen/ag_noise.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

ag_picture ag_pic_title()
{
    ag_rgb canvas = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    // Marble: bands bent by fractal noise, from deep navy through cobalt to pale cyan veins.
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            float warp = ag_fbm(x / 70.0f, y / 70.0f, 5, 3);
            float band = 0.5f + 0.5f * std::sin((x * 0.6f + y) * 0.035f + warp * 9.0f);
            float vein = std::pow(band, 6.0f);
            float grain = ag_fbm(x / 9.0f, y / 9.0f, 3, 5);
            ag_col c = ag_mix(ag_col{6, 14, 60}, ag_col{30, 70, 170}, band * (0.7f + 0.3f * grain));
            c = ag_mix(c, ag_col{150, 210, 250}, vein * 0.8f);
            float dy = (y - 120) / 120.0f;
            float shade = 1 - 0.35f * dy * dy;
            canvas.px[(size_t)y * 320 + x] = ag_col{c.r * shade, c.g * shade, c.b * shade};
        }

    // The largest size whose lettering fits 296 pixels across.
    int size = 96;
    ag_alpha title = ag_text("DejaVuSans-Bold.ttf", "Velkor 5", size, 4);
    while (title.w > 296 + 8)
        title = ag_text("DejaVuSans-Bold.ttf", "Velkor 5", --size, 4);
    int top = 120 - title.h / 2;
    // A glow behind the letters lifts them off the marble.
    ag_alpha glow = ag_alpha_blur(ag_alpha_grow(title, 3), 4);
    for (float &a : glow.a)
        a *= 0.6f;
    ag_paint(canvas, glow, 160 - title.w / 2, top, ag_col{120, 200, 255});
    ag_letter(canvas, title, 160, top,
              ag_letter_style{ag_col{255, 255, 255}, ag_col{230, 150, 40}, ag_col{10, 8, 30}, 2, 4});
    // A chrome horizon line across the middle of the letters.
    ag_alpha band = ag_alpha_make(title.w, title.h);
    for (int y = title.h * 55 / 100; y < title.h * 58 / 100; y++)
        for (int x = 0; x < title.w; x++)
            band.a[(size_t)y * title.w + x] = title.a[(size_t)y * title.w + x] * 0.8f;
    ag_paint(canvas, band, 160 - title.w / 2, top, ag_col{120, 50, 10});

    ag_alpha sub = ag_text("DejaVuSans.ttf", "a real-time production", 12, 1);
    ag_letter(canvas, sub, 160, top + title.h + 4,
              ag_letter_style{ag_col{200, 230, 255}, ag_col{150, 190, 240}, ag_col{0, 0, 30}, 0, 1});
    return ag_quantize(canvas, 256, false, 2.0f);
}
