// The lattice's pictures: the edge overlay and the environment picture, a rendered still life
// of a bottle and a glass in 15 green-tinted shades.
#include <algorithm>
#include <cmath>
#include <vector>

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
    float body = ag_still_cylinder(p, -1.0f, 0.5f, 0.42f, 0, 1.5f);
    float neck = ag_still_cylinder(p, -1.0f, 0.5f, 0.13f, 1.5f, 2.45f);
    float lip = ag_still_cylinder(p, -1.0f, 0.5f, 0.16f, 2.4f, 2.5f);
    float bottle = ag_smin(body, neck, 0.35f);
    bottle = std::min(bottle, lip);
    float label = ag_still_cylinder(p, -1.0f, 0.5f, 0.43f, 0.45f, 1.05f);
    h = ag_closer(h, ag_hit{bottle, 3});
    if (label < bottle + 0.001f)
        h = ag_closer(h, ag_hit{label, 5});
    // The glass: a thin-walled tumbler, open at the top.
    float outer = ag_still_cylinder(p, 0.95f, 0.0f, 0.3f, 0, 0.95f);
    float inner = ag_still_cylinder(p, 0.95f, 0.0f, 0.26f, 0.08f, 1.2f);
    h = ag_closer(h, ag_hit{std::max(outer, -inner), 4});
    h = ag_closer(h, ag_hit{ag_sd_ellipsoid(p, ag_v(0.15f, 0.17f, -0.7f), ag_v(0.26f, 0.17f, 0.18f)), 6});
    return h;
}

ag_col ag_still_albedo(int mat, ag_v3 p)
{
    switch (mat) {
    case 1: { // a white linen cloth on the table, its weave running across
        float g = ag_fbm(p.x * 3.0f, p.z * 20.0f, 3, 31);
        return ag_mix(ag_col{215, 215, 205}, ag_col{250, 250, 240}, g);
    }
    case 2: { // a pale plastered wall, lit brightest above the middle
        float n = ag_fbm(p.x * 0.8f, p.y * 0.8f, 4, 32);
        float spot = std::exp(-(p.x * p.x + (p.y - 2.2f) * (p.y - 2.2f)) / 6.0f);
        return ag_shade(ag_mix(ag_col{225, 232, 215}, ag_col{245, 250, 235}, n), 0.75f + 0.25f * spot);
    }
    case 3:
        return ag_col{30, 95, 40};
    case 4:
        return ag_col{190, 210, 200};
    case 5: {
        bool stripe = std::fmod(p.y * 10 + 10, 2.0f) < 0.35f;
        return stripe ? ag_col{150, 30, 25} : ag_col{240, 232, 200};
    }
    default:
        return ag_col{235, 205, 60};
    }
}

ag_col ag_still_sky(ag_v3 d)
{
    // A bright window behind the viewer, seen in the reflections, in a light room.
    float w = d.z < -0.3f && std::fabs(d.x) < 0.5f && d.y > 0.1f ? 1.0f : 0.0f;
    return ag_mix(ag_col{170, 180, 165}, ag_col{255, 255, 245}, w);
}

// One tinted ramp of 16 entries from black to the tint, curved by gamma, turning towards white
// at the top (entry 14, the brightest shade of the picture) by the share white_top.
void ag_lattice_ramp(ag_picture &p, int first, ag_col tint, float gamma, float white_top)
{
    for (int i = 0; i < 16; i++) {
        float k = std::min(i / 14.0f, 1.0f);
        ag_col c = ag_shade(tint, std::pow(k, gamma));
        float white = std::max(0.0f, (k - 0.55f) / 0.45f);
        c = ag_mix(c, ag_col{255, 255, 250}, white_top * white * white);
        p.palette[3 * (first + i)] = (uint8_t)std::clamp(c.r, 0.0f, 255.0f);
        p.palette[3 * (first + i) + 1] = (uint8_t)std::clamp(c.g, 0.0f, 255.0f);
        p.palette[3 * (first + i) + 2] = (uint8_t)std::clamp(c.b, 0.0f, 255.0f);
    }
}

// The share of the picture that each of the 15 shades takes, darkest first: every shade is
// used, most of the picture is light (the ball and the bars that it lights read bright), and
// only the deepest shadows are black.
const float ag_envmap_shares[15] = {0.4f, 0.8f, 1.5f, 2.2f, 3.0f, 3.8f, 4.7f, 5.7f,
                                    6.8f, 8.0f, 9.3f, 10.7f, 12.2f, 13.5f, 14.5f};

// The part of the picture that the normals reach: an ellipse around column 128, row 100.
bool ag_envmap_seen(int x, int y)
{
    float u = (x - 128.0f) / 121.0f, v = (y - 100.0f) / 95.0f;
    return u * u + v * v <= 1.0f;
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

// Indices 0..14: a still life rendered, tinted green and cut into 15 shades whose shares
// follow ag_envmap_shares over the part of the picture that the normals reach. The palette
// holds three tinted ramps, entries 0-15, 16-31 and 32-47, entry 0 black.
ag_picture ag_pic_envmap()
{
    ag_scene scene{ag_still_sdf, ag_still_albedo, ag_still_sky, ag_still_reflect, ag_still_specular,
                   ag_norm(ag_v(-0.6f, 0.75f, -0.5f)), 0.45f};
    // Centred on the texels that the normals reach (column 128, row 100 of the picture).
    ag_rgb photo = ag_render(scene, 256, 200, ag_v(0.1f, 1.7f, -3.9f), ag_v(0.0f, 1.05f, 0.4f), 0.85f);
    std::vector<float> luma(photo.px.size()), seen;
    for (size_t i = 0; i < photo.px.size(); i++) {
        const ag_col &c = photo.px[i];
        // The edges darken as in an old photograph: the rim of the ball and the ends of the
        // bars take the darker shades, their middles the light ones.
        float u = ((float)(i % 256) - 128.0f) / 121.0f, v = ((float)(i / 256) - 100.0f) / 95.0f;
        luma[i] = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * (1.0f - 0.3f * std::min(u * u + v * v, 1.5f));
        if (ag_envmap_seen((int)(i % 256), (int)(i / 256)))
            seen.push_back(luma[i]);
    }
    std::sort(seen.begin(), seen.end());
    // The shade scale: a pixel's rank among the seen pixels, mapped through the shares.
    float total = 0, cumulative[16] = {0};
    for (int l = 0; l < 15; l++)
        total += ag_envmap_shares[l];
    for (int l = 0; l < 15; l++)
        cumulative[l + 1] = cumulative[l] + ag_envmap_shares[l] / total;
    auto shade = [&](float v) {
        float rank = (float)(std::upper_bound(seen.begin(), seen.end(), v) - seen.begin()) / seen.size();
        int l = 0;
        while (l < 14 && rank > cumulative[l + 1])
            l++;
        return l + (rank - cumulative[l]) / (cumulative[l + 1] - cumulative[l]);
    };
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    ag_picture p = ag_picture_make(320, 200);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            // The columns beyond 255 are never read; they repeat the right edge.
            float v = shade(luma[(size_t)y * 256 + std::min(x, 255)]);
            float dither = (bayer[y & 3][x & 3] + 0.5f) / 16.0f;
            int level = (int)std::floor(v - 0.5f + dither);
            p.pix[(size_t)y * 320 + x] = (uint8_t)std::clamp(level, 0, 14);
        }
    // The first ramp also lights the bouncing ball, so it rises fast to near white; the second
    // only tints every other cell of the lattice and stays deep, so that the bars stand apart.
    ag_lattice_ramp(p, 0, ag_col{215, 255, 205}, 0.8f, 0.85f);
    ag_lattice_ramp(p, 16, ag_col{110, 150, 255}, 1.4f, 0.15f);
    ag_lattice_ramp(p, 32, ag_col{255, 200, 120}, 1.0f, 0.3f);
    p.palette[0] = p.palette[1] = p.palette[2] = 0;
    return p;
}
