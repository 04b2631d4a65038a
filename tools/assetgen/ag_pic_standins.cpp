// Stand-in pictures for the effects that have no art yet: the right size, colour count and
// index rules of each, with the asset's name written across the plain ones.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_font.h"
#include "tools/assetgen/ag_letter.h"
#include "tools/assetgen/ag_noise.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

namespace {

// A soft two-colour cloud with the name in the middle, in at most `colours` (and 32) colours:
// flat enough to cost little.
ag_picture ag_plain(int w, int h, ag_col a, ag_col b, const char *name, int colours, uint32_t seed)
{
    ag_rgb c = ag_rgb_make(w, h, a);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            c.px[(size_t)y * w + x] = ag_mix(a, b, ag_fbm(x / 80.0f, y / 80.0f, 2, seed));
    ag_alpha t = ag_text("DejaVuSans-Bold.ttf", name, 16, 1);
    ag_letter(c, t, w / 2, h / 2 - t.h / 2, ag_letter_style{ag_col{255, 255, 255}, ag_col{200, 200, 200}, ag_col{0, 0, 0}, 1, 0});
    return ag_quantize(c, std::min(colours, 32), false, 0);
}

ag_col ag_shade(ag_col c, float k)
{
    return ag_col{std::min(c.r * k, 255.0f), std::min(c.g * k, 255.0f), std::min(c.b * k, 255.0f)};
}

// Lit sphere colour at (dx, dy) inside a disc of radius r, never darker than 20 a component.
ag_col ag_ball(ag_col c, float dx, float dy, float r)
{
    float z = std::sqrt(std::max(r * r - dx * dx - dy * dy, 0.0f)) / r;
    float l = std::max(0.0f, (-dx * 0.5f - dy * 0.6f) / r + z * 0.62f);
    ag_col s = ag_shade(c, 0.25f + 0.85f * l);
    s = ag_mix(s, ag_col{255, 255, 255}, std::pow(l, 12.0f));
    return ag_col{std::max(s.r, 20.0f), std::max(s.g, 20.0f), std::max(s.b, 20.0f)};
}

void ag_grey_palette(ag_picture &p)
{
    for (int i = 0; i < 256; i++)
        p.palette[3 * i] = p.palette[3 * i + 1] = p.palette[3 * i + 2] = (uint8_t)i;
}

// A chrome run of `len` pixels in row y, from the left edge or from the right edge.
void ag_chrome_run(ag_rgb &c, int y, int len, bool from_right)
{
    for (int i = 0; i < len; i++) {
        int x = from_right ? c.w - 1 - i : i;
        float t = (float)i / (float)std::max(len - 1, 1);
        float v = 0.5f + 0.5f * std::cos(t * 9.0f + y * 0.05f);
        c.px[(size_t)y * c.w + x] = ag_mix(ag_col{40, 60, 110}, ag_col{230, 240, 255}, v);
    }
}

} // namespace

ag_picture ag_pic_curtain()
{
    return ag_plain(320, 240, ag_col{90, 20, 30}, ag_col{230, 200, 150}, "pic_curtain", 255, 201);
}

ag_picture ag_pic_balls_bg()
{
    return ag_plain(320, 240, ag_col{60, 58, 55}, ag_col{170, 160, 140}, "pic_balls_bg", 221, 202);
}

// Four ball textures of 51 x 51 in the top rows; index 0 (black) everywhere else.
ag_picture ag_pic_balls_tex()
{
    ag_rgb c = ag_rgb_make(320, 100, ag_col{0, 0, 0});
    const ag_col hue[4] = {{220, 60, 40}, {40, 160, 230}, {230, 200, 50}, {120, 220, 90}};
    for (int k = 0; k < 4; k++)
        for (int y = 0; y < 51; y++)
            for (int x = 0; x < 51; x++)
                if (std::hypot(x - 25.0f, y - 25.0f) <= 25.5f)
                    c.px[(size_t)y * 320 + k * 51 + x] = ag_ball(hue[k], x - 25.0f, y - 25.0f, 25.5f);
    return ag_quantize(c, 131, true, 0);
}

// Two figures, one in each 120 x 140 box (columns 0-119 and 160-279, rows 70-209).
ag_picture ag_pic_balls_overlay()
{
    ag_rgb c = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    for (int f = 0; f < 2; f++)
        for (int y = 70; y < 210; y++)
            for (int x = 0; x < 120; x++) {
                float hx = x - 60.0f;
                bool head = std::hypot(hx, y - 100.0f) < 16;
                bool body = std::abs(hx) < 22 - (y - 120) * 0.05f && y >= 118 && y < 200;
                if (head || body)
                    c.px[(size_t)y * 320 + f * 160 + x] = ag_ball(f ? ag_col{200, 120, 220} : ag_col{120, 220, 200}, hx, y - 150.0f, 70);
            }
    return ag_quantize(c, 254, true, 0);
}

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

// Index 0 only inside the annulus 52 <= d <= 220 around (107.5, 55.5) with a margin: an
// opaque disc over the tunnel's centre and an opaque bottom-right corner.
ag_picture ag_pic_vortex()
{
    ag_rgb c = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            float d = std::hypot(x - 107.5f, y - 55.5f);
            if (d < 58)
                c.px[(size_t)y * 320 + x] = ag_ball(ag_col{90, 200, 120}, x - 107.5f, y - 55.5f, 58);
            else if (d > 214)
                c.px[(size_t)y * 320 + x] = ag_mix(ag_col{60, 40, 120}, ag_col{220, 120, 200}, (d - 214) / 120);
        }
    return ag_quantize(c, 66, true, 0);
}

// Stamp: a disc 19 pixels across centred on (9, 9) of value 1; colour map: the fire's heat
// ramp in entries 0..60, black through red and orange to pale yellow.
ag_picture ag_pic_fire_blob()
{
    ag_picture p = ag_picture_make(320, 200);
    for (int y = 0; y < 19; y++)
        for (int x = 0; x < 19; x++)
            if ((x - 9) * (x - 9) + (y - 9) * (y - 9) <= 90)
                p.pix[(size_t)y * 320 + x] = 1;
    const ag_col stops[4] = {{0, 0, 0}, {200, 20, 0}, {255, 140, 0}, {255, 250, 200}};
    for (int i = 0; i <= 60; i++) {
        float t = i / 20.0f;
        int s = std::min((int)t, 2);
        ag_col c = ag_mix(stops[s], stops[s + 1], t - s);
        p.palette[3 * i] = (uint8_t)std::lround(c.r);
        p.palette[3 * i + 1] = (uint8_t)std::lround(c.g);
        p.palette[3 * i + 2] = (uint8_t)std::lround(c.b);
    }
    return p;
}

// A chrome ball seen as a sphere map: each point shows the world reflected about its normal.
ag_picture ag_pic_orbit_envmap()
{
    ag_rgb c = ag_rgb_make(256, 256, ag_col{0, 0, 0});
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            float nx = (x - 127.5f) / 127.5f, ny = (y - 127.5f) / 127.5f, r2 = nx * nx + ny * ny;
            if (r2 >= 1)
                continue;
            float nz = std::sqrt(1 - r2);
            float ry = 2 * nz * -ny, rz = 2 * nz * nz - 1; // reflected view ray (up, towards)
            float rx = 2 * nz * nx;
            ag_col sky = ag_mix(ag_col{255, 140, 30}, ag_col{30, 60, 230}, std::clamp(ry * 0.8f + 0.5f, 0.0f, 1.0f));
            ag_col ground = ag_mix(ag_col{140, 20, 120}, ag_col{20, 200, 120}, 0.5f + 0.5f * std::sin(rx * 6 + rz * 4));
            c.px[(size_t)y * 256 + x] = ry > -0.1f ? sky : ground;
        }
    return ag_quantize(c, 256, false, 0);
}

// Chrome runs from the left edge (42-106 pixels, rows 3-239) and from the right edge
// (up to 48 pixels, rows 200-239); entry 0 black and transparent.
ag_picture ag_pic_orbit_overlay()
{
    ag_rgb c = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    for (int y = 3; y < 240; y++) {
        ag_chrome_run(c, y, 74 + (int)std::lround(32 * std::sin(y / 23.0f)), false);
        if (y >= 200)
            ag_chrome_run(c, y, std::min(48, (y - 199) * 2), true);
    }
    return ag_quantize(c, 255, true, 0);
}

// Only the colour map counts: entries 1..127 a lit ramp from dark to bright.
ag_picture ag_pic_shadow_pal()
{
    ag_picture p = ag_picture_make(320, 200);
    for (int i = 1; i < 128; i++) {
        float t = i / 127.0f;
        p.palette[3 * i] = (uint8_t)std::lround(20 + 235 * std::pow(t, 0.9f));
        p.palette[3 * i + 1] = (uint8_t)std::lround(12 + 210 * std::pow(t, 1.2f));
        p.palette[3 * i + 2] = (uint8_t)std::lround(30 + 170 * std::pow(t, 1.6f));
    }
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            p.pix[(size_t)y * 320 + x] = (uint8_t)(1 + y * 127 / 200);
    return p;
}

// One run at the right edge of every row, 41-91 pixels; index 0 transparent.
ag_picture ag_pic_lattice_overlay()
{
    ag_rgb c = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    for (int y = 0; y < 240; y++)
        ag_chrome_run(c, y, 66 + (int)std::lround(25 * std::sin(y / 17.0f)), true);
    return ag_quantize(c, 102, true, 0);
}

// Indices 0..14 only; entries 0-15, 16-31 and 32-47 three tinted ramps, entry 0 black.
ag_picture ag_pic_envmap()
{
    ag_picture p = ag_picture_make(320, 200);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            float dx = (x - 128) / 121.0f, dy = (y - 100) / 95.0f;
            float bottle = std::abs(x - 100) < 22 + (y > 80 ? 0 : -12) && y > 30 && y < 180 ? 0.35f : 0;
            float glass = std::abs(x - 170) < 18 + (y - 90) * 0.1f && y > 90 && y < 170 ? 0.25f : 0;
            float v = std::clamp(0.9f - 0.6f * (dx * dx + dy * dy) + bottle + glass, 0.0f, 1.0f);
            p.pix[(size_t)y * 320 + x] = (uint8_t)std::lround(v * 14);
        }
    const ag_col tint[3] = {{150, 255, 170}, {160, 190, 255}, {255, 190, 140}};
    for (int r = 0; r < 3; r++)
        for (int i = 0; i < 16; i++) {
            ag_col c = ag_shade(tint[r], i / 15.0f);
            p.palette[3 * (16 * r + i)] = (uint8_t)c.r;
            p.palette[3 * (16 * r + i) + 1] = (uint8_t)c.g;
            p.palette[3 * (16 * r + i) + 2] = (uint8_t)c.b;
        }
    return p;
}

ag_picture ag_pic_bounce_bg1()
{
    return ag_plain(320, 240, ag_col{30, 10, 60}, ag_col{240, 120, 60}, "pic_bounce_bg1", 255, 204);
}

ag_picture ag_pic_bounce_bg2()
{
    return ag_plain(320, 240, ag_col{10, 40, 60}, ag_col{120, 240, 160}, "pic_bounce_bg2", 253, 205);
}

// Concentric rings in the groups 4s (s = 1..7) and 0: indices 0..63 only.
ag_picture ag_pic_bounce_back()
{
    ag_picture p = ag_picture_make(320, 200);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            p.pix[(size_t)y * 320 + x] = (uint8_t)(4 * ((int)(std::hypot(x - 113.0f, y - 89.0f) / 9) % 8));
    ag_grey_palette(p);
    return p;
}

// Checks of groups 1..14 with four shades each; entries 4s hold the group colours.
ag_picture ag_pic_bounce_front()
{
    ag_picture p = ag_picture_make(320, 200);
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            p.pix[(size_t)y * 320 + x] = (uint8_t)(4 * (1 + (x / 32 + y / 32 * 3) % 14) + (x / 8 + y / 8) % 4);
    for (int s = 0; s < 16; s++) {
        float a = s * 0.4f;
        p.palette[12 * s] = (uint8_t)(128 + 120 * std::sin(a));
        p.palette[12 * s + 1] = (uint8_t)(128 + 120 * std::sin(a + 2.1f));
        p.palette[12 * s + 2] = (uint8_t)(128 + 120 * std::sin(a + 4.2f));
    }
    return p;
}
