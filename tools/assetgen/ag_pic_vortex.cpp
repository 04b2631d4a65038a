// pic_vortex: the man in the suit at the right edge, looking into the tunnel, and a dark
// sphere over the tunnel's centre, cut out against index 0. The frame reads texture rows by
// the distance from the tunnel's centre (107.5, 55.5), so every pixel of index 0, and every
// figure pixel next to one, lies at a distance from 52 to 220: index 0 is kept to 56 to 218,
// so its neighbours stay within 55 to 219.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_figure_bust.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

namespace {

constexpr float ag_vortex_cx = 107.5f, ag_vortex_cy = 55.5f;
constexpr float ag_vortex_far = 218;
constexpr float ag_vortex_sphere = 56; // radius of the sphere over the centre

float ag_vortex_distance(int x, int y)
{
    return std::hypot(x - ag_vortex_cx, y - ag_vortex_cy);
}

// The sphere: dark metal lit from the upper left, with the tunnel's red glow on its rim.
ag_col ag_vortex_sphere_colour(float dx, float dy)
{
    float r = ag_vortex_sphere;
    float nz = std::sqrt(std::max(0.0f, 1 - (dx * dx + dy * dy) / (r * r)));
    float nx = dx / r, ny = dy / r;
    float diff = std::max(0.0f, -0.5f * nx - 0.55f * ny + 0.67f * nz);
    float spec = std::pow(std::max(0.0f, -0.35f * nx - 0.4f * ny + 0.85f * nz), 30.0f);
    float rim = std::pow(1 - nz, 3.0f);
    ag_col base = ag_col{40 + 70 * diff, 44 + 74 * diff, 60 + 90 * diff};
    return ag_col{std::min(255.0f, base.r + 230 * rim + 220 * spec), std::min(255.0f, base.g + 70 * rim + 220 * spec),
                  std::min(255.0f, base.b + 40 * rim + 230 * spec)};
}

} // namespace

ag_picture ag_pic_vortex()
{
    // The bust over black and over white: the difference is its coverage.
    const ag_v3 eye = ag_v(-3.0f, -0.1f, -3.6f), at = ag_v(1.8f, -0.75f, -1.4f);
    ag_rgb on_black = ag_render(ag_bust_scene(ag_col{0, 0, 0}), 320, 240, eye, at, 0.95f);
    ag_rgb on_white = ag_render(ag_bust_scene(ag_col{255, 255, 255}), 320, 240, eye, at, 0.95f);

    ag_rgb canvas = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    std::vector<bool> figure(320 * 240, false);
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            size_t i = (size_t)y * 320 + x;
            float d = ag_vortex_distance(x, y);
            float a = std::clamp(1 - (on_white.px[i].g - on_black.px[i].g) / 255.0f, 0.0f, 1.0f);
            if (d < ag_vortex_sphere) {
                canvas.px[i] = ag_vortex_sphere_colour(x - ag_vortex_cx, y - ag_vortex_cy);
                figure[i] = true;
            } else if (a >= 0.5f || d > ag_vortex_far) {
                // The person's colour without the backdrop's share; the far corner beyond the
                // person (if any) takes the jacket's dark cloth.
                ag_col c = on_black.px[i];
                canvas.px[i] = a >= 0.5f ? ag_col{c.r / a, c.g / a, c.b / a} : ag_col{40, 42, 52};
                figure[i] = true;
            }
        }
    // 65 colours for the figure at indices 1 to 65; index 0 is the outside, a flat green.
    ag_rgb inside = canvas;
    ag_col fill = canvas.px[(size_t)200 * 320 + 300];
    for (size_t i = 0; i < inside.px.size(); i++)
        if (!figure[i])
            inside.px[i] = fill;
    ag_picture q = ag_quantize(inside, 65, false, 0);
    ag_picture p = ag_picture_make(320, 240);
    p.palette[0] = 0, p.palette[1] = 140, p.palette[2] = 70;
    std::copy(q.palette, q.palette + 65 * 3, p.palette + 3);
    for (size_t i = 0; i < p.pix.size(); i++)
        p.pix[i] = figure[i] ? (uint8_t)(q.pix[i] + 1) : 0;
    return p;
}
