// The balls: a stone room ray-cast with the effect's own projection, four lit ball textures
// and two small rendered figures for the overlay.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/assetgen/ag_draw.h"
#include "tools/assetgen/ag_march.h"
#include "tools/assetgen/ag_noise.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

namespace {

// A hash of a block's grid position: 0..1.
float ag_balls_hash(int a, int b, uint32_t seed)
{
    uint32_t h = (uint32_t)a * 374761393u + (uint32_t)b * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (float)((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Stone blocks in a plane: (u, v) in world units, rows of height bh with every other row
// shifted by half a block. Returns the colour and, through edge, 0 in a mortar joint rising
// to 1 inside a block.
ag_col ag_balls_stone(float u, float v, float bw, float bh, float shift, ag_col base, uint32_t seed, float *edge)
{
    int row = (int)std::floor(v / bh);
    float su = u + (row & 1) * bw * shift;
    int col = (int)std::floor(su / bw);
    float fu = su - col * bw, fv = v - row * bh;
    float d = std::min(std::min(fu, bw - fu), std::min(fv, bh - fv));
    // Worn corners: the joint widens a little where the noise says so.
    float mortar = 1.6f + 1.2f * ag_noise(u * 0.15f, v * 0.15f, seed + 7);
    *edge = std::clamp((d - mortar) / 2.5f, 0.0f, 1.0f);
    float tint = ag_balls_hash(col, row, seed);
    float grain = ag_fbm(u * 0.05f, v * 0.05f, 2, seed + 3);
    float fine = ag_noise(u * 0.9f, v * 0.9f, seed + 5);
    ag_col c = ag_shade(base, 0.74f + 0.4f * tint + 0.3f * (grain - 0.5f) + 0.03f * (fine - 0.5f));
    c = ag_mix(c, ag_col{150, 120, 95}, 0.25f * ag_balls_hash(row, col, seed + 1));
    ag_col joint = ag_col{92, 86, 76};
    return ag_mix(joint, c, *edge);
}

} // namespace

// The room seen as the balls see it: column 70 x / z + 160, row 70 y / z + 120. Back wall at
// z = 250 (its seam with the floor y = 100 falls on row 148), left wall at x = -200, open on
// the right. One lamp above and in front lights the floor evenly, so that the halved pixels of
// the shadows read as shadows.
ag_picture ag_pic_balls_bg()
{
    ag_rgb c = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    const float lx = 60, ly = -260, lz = 40;
    for (int py = 0; py < 240; py++)
        for (int px = 0; px < 320; px++) {
            float dx = (px + 0.5f - 160) / 70, dy = (py + 0.5f - 120) / 70;
            float t = 250;  // back wall
            int surface = 0;
            if (dy > 0 && 100 / dy < t && 100 / dy * dx >= -200)
                t = 100 / dy, surface = 1;  // floor
            if (dx < 0 && -200 / dx < t && -200 / dx * dy <= 100)
                t = -200 / dx, surface = 2;  // left wall
            float x = dx * t, y = dy * t, z = t;
            float edge;
            ag_col base;
            float nx = 0, ny = 0, nz = -1, corner;
            if (surface == 1) {
                base = ag_balls_stone(x, z, 60, 60, 0.0f, ag_col{168, 152, 128}, 11, &edge);
                ny = -1, nz = 0;
                corner = std::min(250 - z, x + 200);
            } else if (surface == 2) {
                base = ag_balls_stone(z, y, 56, 28, 0.5f, ag_col{140, 132, 120}, 23, &edge);
                nx = 1, nz = 0;
                corner = std::min(100 - y, 250 - z);
            } else {
                base = ag_balls_stone(x, y, 56, 28, 0.5f, ag_col{150, 140, 124}, 37, &edge);
                corner = std::min(100 - y, x + 200);
            }
            float ldx = lx - x, ldy = ly - y, ldz = lz - z;
            float ld = std::sqrt(ldx * ldx + ldy * ldy + ldz * ldz);
            float lambert = std::max(0.0f, (nx * ldx + ny * ldy + nz * ldz) / ld);
            float fall = 1 / (1 + (ld / 420) * (ld / 420));
            // Light gathers less in the corners; joints sit a little deeper.
            float ao = 0.55f + 0.45f * std::clamp(corner / 40, 0.0f, 1.0f);
            float light = (0.3f + 1.25f * lambert * fall) * ao * (0.82f + 0.18f * edge);
            c.px[(size_t)py * 320 + px] = ag_shade(base, light);
        }
    return ag_quantize(c, 221, false, 0);
}

namespace {

// A point on the unit sphere seen from the front at texel offset (dx, dy) of a radius-r disc,
// turned so that the patterns sit at an angle.
ag_v3 ag_balls_surface(float dx, float dy, float r, float *z)
{
    float nx = dx / r, ny = dy / r;
    *z = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
    float c = 0.8f, s = 0.6f;  // tilt about the x axis, then the z axis
    ag_v3 p = ag_v(nx, ny * c - *z * s, ny * s + *z * c);
    return ag_v(p.x * c - p.y * s, p.x * s + p.y * c, p.z);
}

// The four surfaces: a red ball with a white band, a blue ball with white spots, a yellow
// ball with a seam and a beach ball of coloured gores.
ag_col ag_balls_pattern(int cell, ag_v3 p)
{
    switch (cell) {
    case 0:
        return std::abs(p.y) < 0.28f ? ag_col{240, 236, 226} : ag_col{210, 40, 30};
    case 1: {
        float best = 2;
        const ag_v3 spots[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const ag_v3 &q : spots)
            best = std::min(best, ag_len(p - q));
        return best < 0.45f ? ag_col{240, 240, 250} : ag_col{30, 90, 210};
    }
    case 2: {
        float seam = p.z - 0.75f * std::sin(3 * std::atan2(p.y, p.x)) * std::sqrt(std::max(0.0f, 1 - p.z * p.z));
        return std::abs(seam) < 0.09f ? ag_col{245, 245, 235} : ag_col{215, 220, 40};
    }
    default: {
        const ag_col gores[6] = {{230, 40, 40}, {250, 250, 245}, {40, 110, 230},
                                 {250, 210, 40}, {250, 250, 245}, {40, 180, 80}};
        float a = std::atan2(p.y, p.x) + 3.14159265f;
        int g = std::min(5, (int)(a / (2 * 3.14159265f) * 6));
        return std::abs(p.z) > 0.9f ? ag_col{250, 250, 245} : gores[g];
    }
    }
}

} // namespace

// Four textures of 51 x 51 at columns 0, 51, 102 and 153: each the front view of a lit ball,
// a little wider than the inscribed disc so the drawer's edge texels are ball too.
ag_picture ag_pic_balls_tex()
{
    ag_rgb c = ag_rgb_make(320, 100, ag_col{0, 0, 0});
    const ag_v3 light = ag_norm(ag_v(-0.5f, -0.6f, 0.62f));
    for (int k = 0; k < 4; k++)
        for (int y = 0; y < 51; y++)
            for (int x = 0; x < 51; x++) {
                float dx = x - 25.0f, dy = y - 25.0f;
                if (std::hypot(dx, dy) > 26.5f)
                    continue;
                float z;
                ag_v3 p = ag_balls_surface(dx, dy, 26.5f, &z);
                ag_v3 n = ag_v(dx / 26.5f, dy / 26.5f, z);
                float diff = std::max(0.0f, ag_dot(n, light));
                float spec = std::pow(std::max(0.0f, ag_dot(ag_norm(light + ag_v(0, 0, 1)), n)), 40.0f);
                ag_col s = ag_shade(ag_balls_pattern(k, p), 0.22f + 0.9f * diff);
                s = ag_mix(s, ag_col{255, 255, 255}, std::min(1.0f, spec * 0.9f));
                s = ag_col{std::max(s.r, 24.0f), std::max(s.g, 24.0f), std::max(s.b, 24.0f)};
                c.px[(size_t)y * 320 + k * 51 + x] = s;
            }
    return ag_quantize(c, 131, true, 0);
}

namespace {

// Overlay figures: a small person, posed by these globals while one of them renders.
// Materials: 1 skin, 2 shirt, 3 trousers, 4 hair, 5 shoes, 6 the ball.
float ag_fig_arm_up;  // 0: arms down, 1: both raised
int ag_fig_kind;      // 0: the first figure, 1: the second

const float ag_fig_reflect[7] = {0, 0, 0, 0, 0, 0, 0.1f};
const float ag_fig_specular[7] = {0, 0.2f, 0.1f, 0.05f, 0.3f, 0.4f, 0.7f};

ag_hit ag_fig_sdf(ag_v3 p)
{
    ag_v3 m = ag_v(std::abs(p.x), p.y, p.z);
    ag_hit h{ag_sd_sphere(p, ag_v(0, 1.55f, 0), 0.36f), 1};                                   // head
    h = ag_closer(h, ag_hit{ag_sd_capsule(p, ag_v(0, 1.12f, 0), ag_v(0, 1.3f, 0), 0.12f), 1});  // neck
    float torso = ag_sd_capsule(p, ag_v(0, 0.45f, 0), ag_v(0, 0.95f, 0), 0.34f);
    h = ag_closer(h, ag_hit{torso, 2});
    float up = ag_fig_arm_up;
    ag_v3 hand = ag_v(0.55f + 0.25f * up, 0.2f + 1.55f * up, -0.1f * up);
    float arm = ag_sd_capsule(m, ag_v(0.38f, 1.0f, 0), hand, 0.1f);
    h = ag_closer(h, ag_hit{arm, 2});
    h = ag_closer(h, ag_hit{ag_sd_sphere(m, hand, 0.12f), 1});
    h = ag_closer(h, ag_hit{ag_sd_capsule(m, ag_v(0.16f, 0.4f, 0), ag_v(0.2f, -0.55f, 0), 0.13f), 3});
    h = ag_closer(h, ag_hit{ag_sd_ellipsoid(m, ag_v(0.21f, -0.66f, -0.08f), ag_v(0.14f, 0.09f, 0.22f)), 5});
    float hair = ag_sd_sphere(p, ag_v(0, 1.62f, 0.05f), 0.37f);
    hair = std::max(hair, -(p.y - 1.6f + 0.35f * std::max(-p.z, 0.0f)));
    h = ag_closer(h, ag_hit{hair, 4});
    if (ag_fig_kind == 0)  // the first figure holds a ball in front of it
        h = ag_closer(h, ag_hit{ag_sd_sphere(p, ag_v(0.0f, 0.42f, -0.42f), 0.26f), 6});
    else  // the second holds one up over its head
        h = ag_closer(h, ag_hit{ag_sd_sphere(p, ag_v(0.0f, 2.22f, -0.1f), 0.3f), 6});
    return h;
}

ag_col ag_fig_albedo(int mat, ag_v3 p)
{
    bool second = ag_fig_kind == 1;
    switch (mat) {
    case 1: {
        // Eyes and a smile on the front of the head.
        ag_v3 m = ag_v(std::abs(p.x), p.y, p.z);
        if (p.z < -0.2f && ag_len(m - ag_v(0.13f, 1.6f, -0.33f)) < 0.05f)
            return ag_col{30, 25, 25};
        if (p.z < -0.2f && p.y < 1.46f && p.y > 1.41f && std::abs(p.x) < 0.12f)
            return ag_col{150, 60, 60};
        return second ? ag_col{170, 120, 90} : ag_col{235, 190, 160};
    }
    case 2:
        return second ? ag_col{240, 200, 40} : ag_col{40, 150, 200};
    case 3:
        return second ? ag_col{60, 60, 70} : ag_col{200, 110, 50};
    case 4:
        return second ? ag_col{30, 24, 20} : ag_col{230, 190, 90};
    case 5:
        return ag_col{200, 200, 205};
    default: {
        float band = std::abs(p.y - (second ? 2.22f : 0.42f));
        return band < 0.07f ? ag_col{245, 245, 240} : second ? ag_col{40, 180, 80} : ag_col{210, 40, 30};
    }
    }
}

ag_col ag_fig_sky(ag_v3)
{
    return ag_col{0, 0, 0};
}

} // namespace

// Two figures, one in each 120 x 140 box (columns 0-119 and 160-279, rows 70-209), black and
// index 0 around them.
ag_picture ag_pic_balls_overlay()
{
    ag_rgb c = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    ag_scene scene{ag_fig_sdf, ag_fig_albedo, ag_fig_sky, ag_fig_reflect, ag_fig_specular,
                   ag_norm(ag_v(-0.5f, 0.7f, -0.6f)), 0.3f};
    for (int f = 0; f < 2; f++) {
        ag_fig_kind = f;
        ag_fig_arm_up = f ? 1.0f : 0.0f;
        ag_rgb fig = ag_render(scene, 120, 140, ag_v(0.9f, 1.2f, -4.6f), ag_v(0, 0.95f, 0), 0.64f);
        ag_blit(c, fig, f * 160, 70);
    }
    return ag_quantize(c, 254, true, 0);
}
