// pic_final: the closing photograph, a sunset over the sea, with the maker's logo and the year.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_font.h"
#include "tools/assetgen/ag_letter.h"
#include "tools/assetgen/ag_noise.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

namespace {

// The photo is 272 by 150 pixels. Rows 0 to 95 are sky and rows 96 onwards are sea. The sun sits
// in the sky just above the horizon.
constexpr int ag_photo_w = 272, ag_photo_h = 150, ag_horizon = 96;
constexpr float ag_sun_x = 180, ag_sun_y = 84, ag_sun_r = 13;

ag_col ag_final_sky(float x, float y)
{
    // t runs from 0 at the top row to 1 at the horizon. The gradient changes colour at t = 0.55,
    // which is about row 53.
    float t = y / ag_horizon;
    ag_col c = t < 0.55f ? ag_mix(ag_col{28, 30, 88}, ag_col{150, 70, 110}, t / 0.55f)
                         : ag_mix(ag_col{150, 70, 110}, ag_col{255, 160, 70}, (t - 0.55f) / 0.45f);
    // Scaling the vertical offset by 1.2 makes the glow wider than it is tall.
    float d = std::hypot(x - ag_sun_x, (y - ag_sun_y) * 1.2f);
    // The glow adds at most 0.7 of the warm colour. It fades out completely once d reaches 84,
    // where 1.2 - 84/70 = 0.
    c = ag_mix(c, ag_col{255, 220, 140}, std::clamp(1.2f - d / 70.0f, 0.0f, 1.0f) * 0.7f);
    // Long thin clouds, lit from below near the sun.
    float cl = ag_fbm(x / 90.0f, y / 9.0f, 5, 21);
    // Clouds start where the noise passes 0.52 and are fully opaque by 0.77. Towards the horizon
    // they thin to 40% of that cover.
    float cover = std::clamp((cl - 0.52f) * 4.0f, 0.0f, 1.0f) * (1 - t * 0.6f);
    ag_col cloud = ag_mix(ag_col{70, 40, 80}, ag_col{255, 150, 90}, std::clamp(1.3f - d / 120.0f, 0.15f, 1.0f));
    c = ag_mix(c, cloud, cover);
    // The sixth power keeps the disc almost white until close to its rim. At half the radius the
    // sky weight is only 0.016.
    if (d < ag_sun_r)
        c = ag_mix(ag_col{255, 250, 210}, c, std::pow(d / ag_sun_r, 6.0f));
    return c;
}

// Height of the far and near hills at column x (rows above the horizon).
float ag_final_hill(float x, uint32_t seed, float scale)
{
    return scale * ag_fbm(x / 70.0f, 0.5f, 5, seed);
}

} // namespace

ag_picture ag_pic_final()
{
    ag_rgb canvas = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            float v = 0.35f + 0.65f * ag_fbm(x / 50.0f, y / 50.0f, 3, 31);
            canvas.px[(size_t)y * 320 + x] = ag_col{34 * v, 20 * v, 16 * v};
        }

    ag_rgb photo = ag_rgb_make(ag_photo_w, ag_photo_h, ag_col{0, 0, 0});
    for (int y = 0; y < ag_photo_h; y++)
        for (int x = 0; x < ag_photo_w; x++) {
            ag_col c;
            if (y < ag_horizon) {
                c = ag_final_sky((float)x, (float)y);
                // A column shows hill only where the ridge rises more than 8 rows above the
                // horizon. Otherwise the line falls below row 95.
                float far = ag_horizon - ag_final_hill((float)x, 41, 38) + 8;
                float near = ag_horizon - ag_final_hill((float)x + 300, 43, 30) + 14;
                if (y > far)
                    c = ag_mix(c, ag_col{70, 40, 80}, 0.85f);
                // The near hills are a solid silhouette, limited to the left 120 columns.
                if (y > near && x < 120)
                    c = ag_col{26, 14, 30};
            } else {
                // The sea mirrors the sky, broken into ripples that flatten towards the horizon.
                float depth = (float)(y - ag_horizon + 1);
                float ripple = (ag_noise(x / (6.0f + depth), depth * 0.9f, 51) - 0.5f) * depth * 0.9f;
                // Each sea row reflects a sky row further up. For example, depth 1 reads row 94.9
                // plus the ripple. The ripple grows with depth, and the clamp keeps the lookup
                // inside the sky rows.
                float my = std::clamp(ag_horizon - depth * 1.1f + ripple, 0.0f, ag_horizon - 1.0f);
                // The sea darkens up to 0.7, reached at depth 49.
                c = ag_mix(ag_final_sky((float)x, my), ag_col{10, 20, 50}, std::min(depth / 70.0f, 0.7f));
                // The glitter band is centred under the sun and widens towards the viewer. At
                // depth 54 its half-width is 24.9.
                float glitter = std::abs(x - ag_sun_x + ripple * 0.6f) < 6 + depth * 0.35f ? 1.0f : 0.0f;
                float wave = ag_noise(x / 3.0f, depth * 2.0f, 53);
                if (glitter > 0 && wave > 0.55f)
                    c = ag_mix(c, ag_col{255, 220, 150}, (wave - 0.55f) * 2.2f);
            }
            photo.px[(size_t)y * ag_photo_w + x] = c;
        }

    ag_frame(canvas, 24, 12, ag_photo_w, ag_photo_h, 6, ag_col{120, 84, 56});
    ag_blit(canvas, photo, 24, 12);
    int logo_h = ag_logo(canvas, 140, 170, 44);
    ag_alpha year = ag_text("DejaVuSerif-Bold.ttf", "2026", 22, 1);
    // The year is vertically centred on the logo.
    ag_letter(canvas, year, 262, 172 + logo_h / 2 - year.h / 2,
              ag_letter_style{ag_col{250, 230, 190}, ag_col{200, 140, 80}, ag_col{30, 12, 4}, 1, 2});
    return ag_quantize(canvas, 256, false, 3.0f);
}
