// The lattice's pictures: the edge overlay and the environment picture, a rendered still life
// of a bottle and a glass in 15 green-tinted shades.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_draw.h"
#include "tools/assetgen/ag_march.h"
#include "tools/assetgen/ag_noise.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

namespace {

// Materials: 1 table, 2 wall, 3 bottle glass, 4 drinking glass, 5 label, 6 lemon.
const float ag_still_reflect[7] = {0, 0.08f, 0, 0.55f, 0.7f, 0, 0.05f};
const float ag_still_specular[7] = {0, 0.3f, 0, 1.0f, 1.0f, 0.1f, 0.5f};

// A rounded vertical cylinder of radius r from y0 to y1 around (x, z).
float ag_still_cylinder(ag_v3 p, float x, float z, float r, float y0, float y1)
{
    float d = std::hypot(p.x - x, p.z - z) - r;
    float h = std::max(y0 - p.y, p.y - y1);
    return std::min(std::max(d, h), 0.0f) + std::hypot(std::max(d, 0.0f), std::max(h, 0.0f)) - 0.02f;
}

ag_hit ag_still_sdf(ag_v3 p)
{
    ag_hit h{p.y, 1};
    h = ag_closer(h, ag_hit{2.6f - p.z, 2});
    // The bottle: a body, a shoulder blended into a neck, a lip.
    float body = ag_still_cylinder(p, -0.55f, 0.5f, 0.42f, 0, 1.5f);
    float neck = ag_still_cylinder(p, -0.55f, 0.5f, 0.13f, 1.5f, 2.45f);
    float lip = ag_still_cylinder(p, -0.55f, 0.5f, 0.16f, 2.4f, 2.5f);
    float bottle = ag_smin(body, neck, 0.35f);
    bottle = std::min(bottle, lip);
    float label = ag_still_cylinder(p, -0.55f, 0.5f, 0.43f, 0.45f, 1.05f);
    h = ag_closer(h, ag_hit{bottle, 3});
    if (label < bottle + 0.001f)
        h = ag_closer(h, ag_hit{label, 5});
    // The glass: a thin-walled tumbler, open at the top.
    float outer = ag_still_cylinder(p, 0.55f, 0.0f, 0.3f, 0, 0.95f);
    float inner = ag_still_cylinder(p, 0.55f, 0.0f, 0.26f, 0.08f, 1.2f);
    h = ag_closer(h, ag_hit{std::max(outer, -inner), 4});
    h = ag_closer(h, ag_hit{ag_sd_ellipsoid(p, ag_v(1.25f, 0.17f, -0.35f), ag_v(0.26f, 0.17f, 0.18f)), 6});
    return h;
}

ag_col ag_still_albedo(int mat, ag_v3 p)
{
    switch (mat) {
    case 1: { // wood grain running across the table
        float g = ag_fbm(p.x * 1.5f, p.z * 12.0f, 4, 31);
        return ag_mix(ag_col{120, 80, 45}, ag_col{170, 120, 70}, g);
    }
    case 2: {
        float n = ag_fbm(p.x * 0.8f, p.y * 0.8f, 4, 32);
        return ag_mix(ag_col{120, 135, 115}, ag_col{190, 200, 175}, n);
    }
    case 3:
        return ag_col{40, 110, 50};
    case 4:
        return ag_col{150, 170, 160};
    case 5: {
        bool stripe = std::fmod(p.y * 10 + 10, 2.0f) < 0.35f;
        return stripe ? ag_col{180, 40, 30} : ag_col{235, 225, 190};
    }
    default:
        return ag_col{230, 200, 60};
    }
}

ag_col ag_still_sky(ag_v3 d)
{
    // A window behind the viewer, seen in the reflections.
    float w = d.z < -0.3f && std::fabs(d.x) < 0.5f && d.y > 0.1f ? 1.0f : 0.0f;
    return ag_mix(ag_col{60, 70, 60}, ag_col{255, 255, 240}, w);
}

// One tinted ramp of 16 entries from black to a light tint.
void ag_lattice_ramp(ag_picture &p, int first, ag_col tint)
{
    for (int i = 0; i < 16; i++) {
        float k = i / 15.0f;
        // A slight lift in the middle tones, and the top end turning to white.
        float v = std::pow(k, 0.85f);
        ag_col c = ag_mix(ag_shade(tint, v), ag_col{255, 255, 255}, std::max(0.0f, k - 0.75f) * 1.6f);
        p.palette[3 * (first + i)] = (uint8_t)std::clamp(c.r, 0.0f, 255.0f);
        p.palette[3 * (first + i) + 1] = (uint8_t)std::clamp(c.g, 0.0f, 255.0f);
        p.palette[3 * (first + i) + 2] = (uint8_t)std::clamp(c.b, 0.0f, 255.0f);
    }
}

} // namespace

// The strip at the right edge: a bevelled band of brushed metal whose inner edge waves, with a
// groove and rivets; one run of 41 to 92 pixels in every row, index 0 transparent.
ag_picture ag_pic_lattice_overlay()
{
    ag_rgb c = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    for (int y = 0; y < 240; y++) {
        float wave = 66 + 18 * std::sin(y / 19.0f) + 6 * std::sin(y / 7.3f + 1.0f);
        int len = std::clamp((int)std::lround(wave), 41, 92);
        int x0 = 320 - len;
        for (int x = x0; x < 320; x++) {
            float from_edge = (float)(x - x0);
            float brushed = ag_fbm(x * 0.05f, y * 1.3f, 3, 41);
            float light = 0.55f + 0.35f * std::sin((x - 230) / 30.0f + y / 80.0f) + 0.2f * brushed;
            if (from_edge < 3)
                light = 1.15f - 0.1f * from_edge; // lit bevel along the waving edge
            else if (from_edge < 6)
                light *= 0.55f;
            // A groove down the band, 14 pixels from the screen edge.
            if (x >= 302 && x < 305)
                light *= x == 302 ? 0.4f : 1.2f;
            ag_col base = ag_mix(ag_col{70, 110, 150}, ag_col{210, 225, 235}, std::clamp(light, 0.0f, 1.0f));
            // Rivets every 30 rows in the groove's middle.
            float rx = x - 296.5f, ry = (float)((y + 15) % 30) - 15.0f;
            float rr = rx * rx + ry * ry;
            if (rr < 10)
                base = ag_mix(ag_col{250, 250, 255}, ag_col{60, 70, 90}, std::clamp((rx + ry + 3) / 6, 0.0f, 1.0f));
            base.r = std::max(base.r, 12.0f); // no run pixel may fall into the transparent black
            c.px[(size_t)y * 320 + x] = base;
        }
    }
    return ag_quantize(c, 102, true, 0);
}

// Indices 0..14: a still life rendered, tinted green and cut into 15 shades. The palette holds
// three tinted ramps, entries 0-15, 16-31 and 32-47, entry 0 black.
ag_picture ag_pic_envmap()
{
    ag_scene scene{ag_still_sdf, ag_still_albedo, ag_still_sky, ag_still_reflect, ag_still_specular,
                   ag_norm(ag_v(-0.6f, 0.75f, -0.5f)), 0.3f};
    // Centred on the texels that the normals reach (column 128, row 100 of the picture).
    ag_rgb photo = ag_render(scene, 256, 200, ag_v(0.1f, 1.7f, -3.9f), ag_v(0.0f, 1.05f, 0.4f), 0.85f);
    // Levels stretched between the darkest and the brightest pixels.
    float lo = 1, hi = 0;
    for (const ag_col &c : photo.px) {
        float luma = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) / 255.0f;
        lo = std::min(lo, luma), hi = std::max(hi, luma);
    }
    ag_picture p = ag_picture_make(320, 200);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            // The columns beyond 255 are never read; they repeat the right edge.
            ag_col c = photo.px[(size_t)y * 256 + std::min(x, 255)];
            float luma = ((0.3f * c.r + 0.59f * c.g + 0.11f * c.b) / 255.0f - lo) / (hi - lo);
            float dither = (((x & 1) * 2 + (y & 1) * 3) % 4) / 4.0f - 0.375f;
            int level = (int)std::floor(std::pow(luma, 0.9f) * 14.9f + 0.3f * dither + 0.5f);
            p.pix[(size_t)y * 320 + x] = (uint8_t)std::clamp(level, 0, 14);
        }
    ag_lattice_ramp(p, 0, ag_col{215, 255, 205});
    ag_lattice_ramp(p, 16, ag_col{140, 180, 255});
    ag_lattice_ramp(p, 32, ag_col{255, 200, 120});
    p.palette[0] = p.palette[1] = p.palette[2] = 0;
    return p;
}
