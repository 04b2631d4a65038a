// The bounce scene's pictures: two backgrounds (a person with sunglasses before a coloured
// swirl, behind a table whose edge is row 155) and the two textures of the meshes.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_draw.h"
#include "tools/assetgen/ag_font.h"
#include "tools/assetgen/ag_march.h"
#include "tools/assetgen/ag_noise.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

namespace {

constexpr int ag_bounce_floor = 155; // first row of the table, where the render ends

// What differs between the two versions: the swirl's turn and colours, the lenses, the smile.
struct ag_bounce_look {
    float swirl_turn;
    float hue;
    ag_col lens;
    float smile;
};
ag_bounce_look ag_bounce_now;

// Materials: 1 skin, 2 hair, 3 lenses, 4 frame, 5 lips, 6 jacket.
const float ag_person_reflect[7] = {0, 0, 0, 0.85f, 0.3f, 0.05f, 0};
const float ag_person_specular[7] = {0, 0.25f, 0.3f, 1.0f, 0.9f, 0.5f, 0.1f};

ag_hit ag_person_sdf(ag_v3 p)
{
    p.x -= 0.95f; // the person sits left of the middle on screen (screen right is -x), clear of the ball
    float head = ag_sd_ellipsoid(p, ag_v(0, 1.62f, 0), ag_v(0.4f, 0.52f, 0.45f));
    float jaw = ag_sd_ellipsoid(p, ag_v(0, 1.38f, -0.08f), ag_v(0.3f, 0.3f, 0.34f));
    float nose = ag_sd_ellipsoid(p, ag_v(0, 1.56f, -0.45f), ag_v(0.06f, 0.13f, 0.09f));
    float ears = std::min(ag_sd_ellipsoid(p, ag_v(-0.4f, 1.6f, 0), ag_v(0.06f, 0.12f, 0.08f)),
                          ag_sd_ellipsoid(p, ag_v(0.4f, 1.6f, 0), ag_v(0.06f, 0.12f, 0.08f)));
    float neck = ag_sd_capsule(p, ag_v(0, 0.9f, 0.05f), ag_v(0, 1.3f, 0.05f), 0.17f);
    float skin = ag_smin(ag_smin(head, jaw, 0.12f), std::min(nose, ears), 0.05f);
    skin = ag_smin(skin, neck, 0.1f);
    ag_hit h{skin, 1};
    float hair = ag_sd_ellipsoid(p, ag_v(0, 1.78f, 0.06f), ag_v(0.44f, 0.45f, 0.46f));
    hair = std::max(hair, -(p.y - 1.72f + 0.35f * std::max(0.0f, -p.z))); // fringe above the brow
    h = ag_closer(h, ag_hit{hair, 2});
    float lenses = std::min(ag_sd_ellipsoid(p, ag_v(-0.18f, 1.66f, -0.41f), ag_v(0.17f, 0.11f, 0.05f)),
                            ag_sd_ellipsoid(p, ag_v(0.18f, 1.66f, -0.41f), ag_v(0.17f, 0.11f, 0.05f)));
    h = ag_closer(h, ag_hit{lenses, 3});
    float frame = std::min(ag_sd_capsule(p, ag_v(-0.05f, 1.69f, -0.44f), ag_v(0.05f, 1.69f, -0.44f), 0.018f),
                           std::min(ag_sd_capsule(p, ag_v(-0.31f, 1.7f, -0.36f), ag_v(-0.4f, 1.68f, 0), 0.018f),
                                    ag_sd_capsule(p, ag_v(0.31f, 1.7f, -0.36f), ag_v(0.4f, 1.68f, 0), 0.018f)));
    h = ag_closer(h, ag_hit{frame, 4});
    // Lips on a curve: the smile lifts the corners.
    float lx = std::clamp(p.x, -0.13f, 0.13f);
    float lips = ag_sd_ellipsoid(p, ag_v(0, 1.31f + ag_bounce_now.smile * lx * lx * 3, -0.38f),
                                 ag_v(0.13f, 0.035f, 0.06f));
    h = ag_closer(h, ag_hit{lips, 5});
    float jacket = ag_smin(ag_sd_ellipsoid(p, ag_v(0, 0.35f, 0.1f), ag_v(0.95f, 0.75f, 0.45f)),
                           ag_sd_capsule(p, ag_v(-0.6f, 0.75f, 0.1f), ag_v(0.6f, 0.75f, 0.1f), 0.2f), 0.2f);
    h = ag_closer(h, ag_hit{jacket, 6});
    return h;
}

ag_col ag_person_albedo(int mat, ag_v3 p)
{
    switch (mat) {
    case 1:
        return ag_col{225, 170, 135};
    case 2:
        return ag_mix(ag_col{40, 25, 15}, ag_col{90, 60, 30}, ag_fbm(p.x * 20, p.y * 6, 3, 51));
    case 3:
        return ag_bounce_now.lens;
    case 4:
        return ag_col{200, 180, 90};
    case 5:
        return ag_col{170, 60, 60};
    default: // a jacket, lighter towards the collar
        return ag_mix(ag_col{35, 40, 65}, ag_col{90, 100, 150}, std::clamp((p.y - 0.6f) * 2, 0.0f, 1.0f));
    }
}

ag_col ag_hue(float h)
{
    auto k = [h](float n) { return 0.5f + 0.5f * std::cos(6.2831853f * (h + n)); };
    return ag_col{255 * k(0), 255 * k(0.33f), 255 * k(0.67f)};
}

// The swirl at screen position (x, y): bands of colour wound around a centre right of the
// person, where the ball falls.
ag_col ag_swirl(float x, float y)
{
    float dx = x - 205, dy = y - 80;
    float r = std::sqrt(dx * dx + dy * dy) + 1;
    float a = std::atan2(dy, dx) + ag_bounce_now.swirl_turn;
    float band = a / 6.2831853f * 3 + std::log(r) * 1.6f + 0.15f * ag_fbm(x / 40, y / 40, 3, 52);
    float v = 0.5f + 0.5f * std::sin(band * 6.2831853f);
    ag_col c = ag_mix(ag_hue(ag_bounce_now.hue + band / 3), ag_col{25, 10, 40}, 0.55f * (1 - v));
    return ag_mix(c, ag_col{20, 10, 30}, std::clamp((r - 60) / 400, 0.0f, 0.5f));
}

ag_col ag_person_sky(ag_v3 d)
{
    return ag_swirl(160 + 200 * d.x, 80 - 200 * d.y); // the reflections show the swirl
}

// Coverage of the person at a pixel: sphere tracing of the same rays that ag_render casts.
float ag_person_cover(ag_v3 eye, ag_v3 fwd, ag_v3 right, ag_v3 up, float k, int x, int y, int w, int h)
{
    float hits = 0;
    for (int sub = 0; sub < 4; sub++) {
        float ox = (sub & 1) ? 0.75f : 0.25f, oy = (sub & 2) ? 0.75f : 0.25f;
        float u = (2 * (x + ox) / w - 1) * k * w / h, v = (1 - 2 * (y + oy) / h) * k;
        ag_v3 d = ag_norm(fwd + right * u + up * v);
        float t = 0.01f;
        for (int i = 0; i < 160 && t < 30; i++) {
            float s = ag_person_sdf(eye + d * t).d;
            if (s < 0.0015f * t) {
                hits += 0.25f;
                break;
            }
            t += s * 0.8f;
        }
    }
    return hits;
}

ag_rgb ag_bounce_background(const ag_bounce_look &look)
{
    ag_bounce_now = look;
    const int w = 320, h = 240;
    ag_v3 eye = ag_v(0, 1.45f, -4.4f), target = ag_v(0, 1.05f, 0);
    const float fov = 0.72f;
    ag_scene scene{ag_person_sdf, ag_person_albedo, ag_person_sky, ag_person_reflect, ag_person_specular,
                   ag_norm(ag_v(0.5f, 0.7f, -0.6f)), 0.35f};
    ag_rgb person = ag_render(scene, w, h, eye, target, fov);
    ag_v3 fwd = ag_norm(target - eye);
    ag_v3 right = ag_norm(ag_v(-fwd.z, 0, fwd.x)), up = ag_v(right.y * fwd.z - right.z * fwd.y,
                                                            right.z * fwd.x - right.x * fwd.z,
                                                            right.x * fwd.y - right.y * fwd.x);
    ag_rgb c = ag_rgb_make(w, h, ag_col{0, 0, 0});
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            ag_col bg = ag_swirl((float)x, (float)y);
            size_t i = (size_t)y * w + x;
            if (y < ag_bounce_floor) {
                float cover = ag_person_cover(eye, fwd, right, up, std::tan(fov / 2), x, y, w, h);
                c.px[i] = ag_mix(bg, person.px[i], cover);
                continue;
            }
            // The table: a lit front edge, then a polished top running towards the viewer
            // with the swirl dimly mirrored in it.
            float depth = (float)(y - ag_bounce_floor);
            float grain = ag_fbm(x / (6 + depth * 0.3f), depth / 3.0f, 4, 53);
            ag_col wood = ag_mix(ag_col{95, 50, 25}, ag_col{160, 95, 50}, grain);
            ag_col mirrored = ag_swirl((float)x, (float)(2 * ag_bounce_floor - y));
            ag_col top = ag_mix(wood, mirrored, 0.25f * std::exp(-depth / 40));
            if (depth < 2)
                top = ag_col{245, 215, 170};
            else if (depth < 4)
                top = ag_col{60, 30, 15};
            c.px[i] = ag_shade(top, 1.0f - depth / 200);
        }
    return c;
}

// The maker's name as a coverage map scaled to fit w x h, thresholded.
ag_alpha ag_bounce_logo()
{
    return ag_text("DejaVuSans-BoldOblique.ttf", "Brakk", 36, 2);
}

// The ball's mapping columns run from pole to pole and its rows around it, mirrored about rows
// 0 and 177 (the mesh mirrors v about the segment whose v the effect forces to 0). The name is
// written across the columns just beside each of those rows, the second copy turned half round,
// so that each side of the ball carries it large, with its mirror image across the row.
constexpr int ag_name_columns = 180, ag_name_rows = 30, ag_name_gap = 3;

// Whether picture pixel (x, y) lies on a letter of the name.
bool ag_logo_at(const ag_alpha &logo, int x, int y)
{
    float across = (x - 113 + ag_name_columns / 2 + 0.5f) / ag_name_columns;
    if (across < 0 || across >= 1)
        return false;
    float up = (ag_name_gap + ag_name_rows - y - 0.5f) / ag_name_rows; // rows 3 to 32
    if (up < 0 || up >= 1) {
        up = (y - (177 - ag_name_gap - ag_name_rows) + 0.5f) / ag_name_rows; // rows 144 to 173
        across = 1 - across;
        if (up < 0 || up >= 1)
            return false;
    }
    return logo.a[(size_t)(up * logo.h) * logo.w + (size_t)(across * logo.w)] > 0.5f;
}

// The band behind the name.
bool ag_logo_band(int y)
{
    return y < ag_name_rows + 2 * ag_name_gap || (y >= 177 - ag_name_rows - 2 * ag_name_gap && y < 180);
}

} // namespace

ag_picture ag_pic_bounce_bg1()
{
    return ag_quantize(ag_bounce_background(ag_bounce_look{0, 0.05f, ag_col{20, 25, 35}, 0}), 255, false, 2.0f);
}

// The second version: the swirl turned and recoloured, mirrored gold lenses and a smile.
ag_picture ag_pic_bounce_bg2()
{
    return ag_quantize(ag_bounce_background(ag_bounce_look{2.2f, 0.45f, ag_col{200, 160, 40}, 1.0f}), 253, false,
                       2.0f);
}

// Concentric rings in seven colour groups, some keyed out (indices 0-3), and the maker's name
// where the front has it. Only the groups count: the show colours them with the front
// picture's palette.
ag_picture ag_pic_bounce_back()
{
    ag_picture p = ag_picture_make(320, 200);
    ag_alpha logo = ag_bounce_logo();
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            // Rings round the middle of the mapped area (columns 0-227, rows 0-177).
            int ring = (int)(std::hypot(x - 113.0f, y - 89.0f) / 8);
            int group = ring % 4 == 3 ? 0 : 9 + ring % 7;
            if (ag_logo_at(logo, x, y))
                group = 15;
            p.pix[(size_t)y * 320 + x] = (uint8_t)(4 * std::min(group, 15));
        }
    ag_grey_palette(p);
    return p;
}

// Diamonds in bright colour groups with round holes keyed out, and the maker's name on a blue
// band. Palette entry 4s is the colour of group s (s = 1..15); the shading keeps about half of
// a colour's contrast, so the groups differ strongly in hue and the letters are near white.
ag_picture ag_pic_bounce_front()
{
    ag_picture p = ag_picture_make(320, 200);
    ag_alpha logo = ag_bounce_logo();
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            // Diamonds of 76 x 59 pixels, three across the mapped area each way (the ball is
            // small on screen): a colour per diamond, a ring of a second colour.
            float u = (x + 0.5f) / 75.7f, v = (y + 0.5f) / 59.0f;
            float du = u - std::floor(u) - 0.5f, dv = v - std::floor(v) - 0.5f;
            int cu = (int)std::floor(u), cv = (int)std::floor(v);
            float diamond = std::fabs(du) + std::fabs(dv);
            int group;
            if (diamond < 0.1f)
                group = 0; // a hole: the back faces and the background show through
            else if (diamond < 0.32f)
                group = 4 + (cu * 3 + cv * 5) % 5;
            else if (diamond < 0.42f)
                group = 10 + (cu + cv * 2) % 4;
            else
                group = ((cu + cv) & 1) ? 2 : 3;
            int index = 4 * group + (group ? (x / 3 + y / 3) % 4 : 0);
            if (ag_logo_band(y)) {
                index = 4 * 1;
                if (ag_logo_at(logo, x, y))
                    index = 4 * 15;
            }
            p.pix[(size_t)y * 320 + x] = (uint8_t)index;
        }
    const ag_col groups[16] = {{0, 0, 0},       {40, 70, 190},    {255, 60, 40},  {255, 160, 20}, {250, 230, 40},
                               {60, 220, 60},   {30, 200, 220},  {80, 90, 255},  {220, 60, 230}, {255, 255, 255},
                               {255, 120, 160}, {120, 255, 170}, {140, 200, 255}, {255, 210, 130}, {30, 30, 40},
                               {255, 250, 220}};
    for (int s = 0; s < 16; s++)
        for (int k = 0; k < 4; k++) {
            ag_col c = ag_shade(groups[s], 1.0f - 0.12f * k);
            p.palette[3 * (4 * s + k)] = (uint8_t)std::clamp(c.r, 0.0f, 255.0f);
            p.palette[3 * (4 * s + k) + 1] = (uint8_t)std::clamp(c.g, 0.0f, 255.0f);
            p.palette[3 * (4 * s + k) + 2] = (uint8_t)std::clamp(c.b, 0.0f, 255.0f);
        }
    return p;
}
