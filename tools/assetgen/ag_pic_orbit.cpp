// The orbit scene's pictures: the chrome sphere map of its objects and the chrome frame laid
// over the left edge and the bottom right corner, with the maker's logo.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_draw.h"
#include "tools/assetgen/ag_letter.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

namespace {

// The world a chrome ball reflects, by direction (y up): a hot sky over a chequered floor,
// a white horizon and a sun. Saturated throughout, so that recoloured copies differ.
ag_col ag_orbit_world(float rx, float ry, float rz)
{
    if (std::abs(ry) < 0.035f)
        return ag_mix(ag_col{255, 255, 255}, ag_col{255, 200, 120}, std::abs(ry) / 0.035f);
    if (ry > 0) {
        ag_col low{255, 120, 10}, mid{225, 30, 150}, high{25, 25, 190};
        ag_col sky = ry < 0.35f ? ag_mix(low, mid, ry / 0.35f) : ag_mix(mid, high, std::min((ry - 0.35f) / 0.5f, 1.0f));
        float len = std::sqrt(rx * rx + ry * ry + rz * rz);
        float sun = (-0.45f * rx + 0.55f * ry + 0.7f * rz) / (len * 1.0f);
        float glow = std::pow(std::max(sun, 0.0f), 24.0f);
        sky = ag_mix(sky, ag_col{255, 250, 200}, std::min(glow * 1.4f, 1.0f));
        return sky;
    }
    float u = rx / -ry * 0.8f, v = rz / -ry * 0.8f;
    bool odd = ((int)std::floor(u) + (int)std::floor(v)) & 1;
    ag_col tile = odd ? ag_col{0, 200, 230} : ag_col{110, 0, 160};
    return ag_mix(tile, ag_col{255, 140, 40}, std::clamp(1 - (-ry) * 3.0f, 0.0f, 0.85f));
}

// The chrome of the frame across a run: a bright crest and dark rims, like a polished tube
// lying along the edge, with bands of the reflected horizon. t runs 0..1 across the run.
ag_col ag_orbit_chrome(float t, int y)
{
    float n = 2 * t - 1;   // -1 .. 1 across the tube
    float up = std::sqrt(std::max(1 - n * n, 0.0f));
    float ry = 0.9f * up - 0.5f + 0.06f * std::sin(y * 0.08f);
    ag_col c = ag_orbit_world(n, ry, 0.6f);
    ag_col steel = ag_mix(ag_col{50, 60, 110}, ag_col{250, 250, 255}, std::pow(up, 1.5f));
    return ag_mix(steel, c, 0.35f);
}

} // namespace

// A chrome ball as a sphere map: texel (x, y) of the disc shows the world reflected about the
// normal (x - 128, 128 - y, z) / 124; the objects read the disc of radius 121.
ag_picture ag_pic_orbit_envmap()
{
    ag_rgb c = ag_rgb_make(256, 256, ag_col{0, 0, 0});
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) {
            float nx = (x + 0.5f - 128) / 124, ny = (128 - y - 0.5f) / 124, r2 = nx * nx + ny * ny;
            if (r2 >= 1.02f)
                continue;
            float nz = std::sqrt(std::max(1 - r2, 0.0f));
            // The view looks along -z; its reflection about n.
            ag_col w = ag_orbit_world(2 * nz * nx, 2 * nz * ny, 2 * nz * nz - 1);
            // A little darkening at the rim, as polished metal shows.
            c.px[(size_t)y * 256 + x] = ag_mix(w, ag_col{20, 10, 40}, std::clamp((r2 - 0.8f) * 1.5f, 0.0f, 0.35f));
        }
    return ag_quantize(c, 256, false, 0);
}

// Left runs from column 0, rows 3 to 239: a chrome tube about 48 pixels wide that swells
// into a plaque 104 wide holding the logo. Right runs, rows 200 to 239: a curved corner piece
// up to 48 wide. Entry 0 is black and transparent; nothing inside a run is near black.
ag_picture ag_pic_orbit_overlay()
{
    ag_rgb c = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    const int plaque_top = 92, plaque_bottom = 156, base = 46, wide = 104;
    int run[240] = {};
    for (int y = 3; y < 240; y++) {
        float swell = 0;
        if (y >= plaque_top - 14 && y <= plaque_bottom + 14) {
            float d = std::max({(float)(plaque_top - y), (float)(y - plaque_bottom), 0.0f});
            swell = std::cos(std::min(d / 14.0f, 1.0f) * 1.5707963f);
        }
        run[y] = base + (int)std::lround((wide - base) * swell);
        for (int x = 0; x < run[y]; x++)
            c.px[(size_t)y * 320 + x] = ag_orbit_chrome((x + 0.5f) / run[y], y);
        // Rivets along the tube.
        for (int k = 12; k < 240; k += 38) {
            int dy = y - k;
            for (int x = 0; x < run[y]; x++) {
                int dx = x - 22;
                if (dx * dx + dy * dy <= 9)
                    c.px[(size_t)y * 320 + x] = ag_mix(ag_col{255, 255, 255}, ag_col{90, 100, 140}, (dx + dy + 6) / 12.0f);
            }
        }
    }
    // The plaque's inset: a darker bevelled panel behind the logo.
    ag_frame(c, 6, plaque_top - 2, wide - 14, plaque_bottom - plaque_top + 4, 3, ag_col{70, 90, 150});
    for (int y = plaque_top + 1; y < plaque_bottom - 1; y++)
        for (int x = 9; x < wide - 11; x++)
            c.px[(size_t)y * 320 + x] = ag_mix(ag_col{30, 40, 110}, ag_col{70, 40, 140}, (float)(y - plaque_top) / (plaque_bottom - plaque_top));
    ag_logo(c, (wide - 2) / 2, plaque_top + 16, 23);

    for (int y = 200; y < 240; y++) {
        float t = (y - 199) / 40.0f;
        int len = std::min(48, (int)std::lround(48 * std::sqrt(t)));
        for (int i = 0; i < len; i++)
            c.px[(size_t)y * 320 + 319 - i] = ag_orbit_chrome((i + 0.5f) / 48.0f * 0.5f + 0.5f * t, y);
    }

    // Inside the runs every pixel keeps some brightness: black is the transparent colour.
    for (int y = 3; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            ag_col &p = c.px[(size_t)y * 320 + x];
            bool inside = x < run[y] || (y >= 200 && 319 - x < std::min(48, (int)std::lround(48 * std::sqrt((y - 199) / 40.0f))));
            if (!inside) {
                p = ag_col{0, 0, 0};
                continue;
            }
            float m = std::max({p.r, p.g, p.b});
            if (m < 40)
                p = ag_col{p.r + 40 - m, p.g + 40 - m, p.b + 40 - m};
        }
    return ag_quantize(c, 255, true, 0);
}
