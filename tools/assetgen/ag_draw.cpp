// Small drawing helpers of the pictures: plain clouds, lit balls, chrome runs.
#include "tools/assetgen/ag_draw.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_font.h"
#include "tools/assetgen/ag_letter.h"
#include "tools/assetgen/ag_noise.h"
#include "tools/assetgen/ag_quant.h"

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

