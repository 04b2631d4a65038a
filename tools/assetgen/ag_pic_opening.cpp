// pic_opening: the maker's presentation, a framed rendered photograph over the name and year.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_font.h"
#include "tools/assetgen/ag_letter.h"
#include "tools/assetgen/ag_march.h"
#include "tools/assetgen/ag_noise.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

namespace {

// Materials: 1 floor, 2 chrome, 3 red lacquer, 4 gold ring, 5 blue glass-like.
const float ag_opening_reflect[6] = {0, 0.18f, 0.85f, 0.12f, 0.55f, 0.3f};
const float ag_opening_specular[6] = {0, 0.2f, 1.0f, 0.8f, 0.9f, 0.9f};

ag_hit ag_opening_sdf(ag_v3 p)
{
    ag_hit h{p.y, 1};
    h = ag_closer(h, ag_hit{ag_sd_sphere(p, ag_v(-1.25f, 1.0f, 0.4f), 1.0f), 2});
    h = ag_closer(h, ag_hit{ag_sd_sphere(p, ag_v(1.35f, 0.65f, -0.7f), 0.65f), 3});
    h = ag_closer(h, ag_hit{ag_sd_sphere(p, ag_v(-0.1f, 0.38f, -1.5f), 0.38f), 5});
    // A ring standing on edge behind the spheres, turned a little towards the camera.
    ag_v3 q = p - ag_v(1.0f, 1.05f, 1.7f);
    float c = std::cos(0.5f), s = std::sin(0.5f);
    q = ag_v(c * q.x - s * q.z, q.y, s * q.x + c * q.z);
    h = ag_closer(h, ag_hit{ag_sd_torus(q, 0.8f, 0.24f), 4});
    return h;
}

ag_col ag_opening_albedo(int mat, ag_v3 p)
{
    switch (mat) {
    case 1: {
        bool odd = ((int)std::floor(p.x * 1.25f) + (int)std::floor(p.z * 1.25f)) & 1;
        ag_col c = odd ? ag_col{235, 232, 222} : ag_col{36, 58, 120};
        // Far squares shrink below a pixel: fade them to their average instead of aliasing.
        float far = std::clamp((std::hypot(p.x, p.z + 5.6f) - 9.0f) / 14.0f, 0.0f, 1.0f);
        return ag_mix(c, ag_col{135, 145, 171}, far);
    }
    case 2:
        return ag_col{200, 205, 215};
    case 3:
        return ag_col{200, 30, 24};
    case 4:
        return ag_col{230, 170, 50};
    default:
        return ag_col{40, 110, 220};
    }
}

ag_col ag_opening_sky(ag_v3 d)
{
    float t = std::clamp(d.y * 2.2f, 0.0f, 1.0f);
    ag_col c = ag_mix(ag_col{250, 190, 120}, ag_col{40, 80, 170}, std::sqrt(t));
    ag_v3 sun = ag_norm(ag_v(-0.5f, 0.35f, 0.8f));
    float g = std::pow(std::max(ag_dot(d, sun), 0.0f), 60.0f);
    return ag_mix(c, ag_col{255, 245, 215}, std::min(g * 1.4f, 1.0f));
}

} // namespace

ag_picture ag_pic_opening()
{
    ag_rgb canvas = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    // Backdrop: deep violet to black, a faint cloudy grain and darker corners.
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            float n = ag_fbm(x / 60.0f, y / 60.0f, 4, 11);
            float dx = (x - 160) / 160.0f, dy = (y - 120) / 120.0f;
            float v = (1 - y / 300.0f) * (0.55f + 0.45f * n) * (1 - 0.45f * (dx * dx + dy * dy));
            canvas.px[(size_t)y * 320 + x] = ag_col{52 * v, 30 * v, 78 * v};
        }

    ag_scene scene{ag_opening_sdf, ag_opening_albedo, ag_opening_sky, ag_opening_reflect, ag_opening_specular,
                   ag_norm(ag_v(-0.5f, 0.8f, -0.45f)), 0.28f};
    ag_rgb photo = ag_render(scene, 192, 120, ag_v(0.6f, 1.7f, -5.6f), ag_v(0.0f, 0.8f, 0.2f), 0.8f);
    ag_frame(canvas, 64, 16, 192, 120, 7, ag_col{176, 128, 52});
    ag_blit(canvas, photo, 64, 16);

    int logo_h = ag_logo(canvas, 160, 146, 50);
    ag_alpha year = ag_text("DejaVuSerif.ttf", "presents  \xb7  2026", 14, 1);
    ag_letter(canvas, year, 160, 150 + logo_h,
              ag_letter_style{ag_col{220, 210, 235}, ag_col{160, 140, 190}, ag_col{0, 0, 0}, 0, 1});
    return ag_quantize(canvas, 256, false, 3.0f);
}
