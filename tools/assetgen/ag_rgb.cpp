// True-colour canvas of the generators and its drawing helpers.
#include "tools/assetgen/ag_rgb.h"

#include <algorithm>

// Row-major, w x h pixels, each set to `fill`.
ag_rgb ag_rgb_make(int w, int h, ag_col fill)
{
    return ag_rgb{w, h, std::vector<ag_col>((size_t)w * h, fill)};
}

// Coverage starts at zero everywhere.
ag_alpha ag_alpha_make(int w, int h)
{
    return ag_alpha{w, h, std::vector<float>((size_t)w * h, 0.0f)};
}

// t is not clamped, so values outside 0..1 extrapolate. Example: mixing components 0 and 200 at t
// = 0.25 gives 50.
ag_col ag_mix(ag_col a, ag_col b, float t)
{
    return ag_col{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Row j takes its colour at t = j / (h - 1) between top and bottom; with h = 5, row 2 is halfway.
// A single row uses `top`.
void ag_paint_gradient(ag_rgb &dst, const ag_alpha &cov, int x, int y, ag_col top, ag_col bottom)
{
    for (int j = 0; j < cov.h; j++) {
        ag_col c = ag_mix(top, bottom, cov.h > 1 ? (float)j / (float)(cov.h - 1) : 0.0f);
        for (int i = 0; i < cov.w; i++) {
            int dx = x + i, dy = y + j;
            float a = cov.a[(size_t)j * cov.w + i];
            // Zero or negative coverage is skipped, and pixels outside dst are clipped. Coverage
            // above 1 is capped at 1.
            if (a <= 0 || dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h)
                continue;
            ag_col &p = dst.px[(size_t)dy * dst.w + dx];
            p = ag_mix(p, c, std::min(a, 1.0f));
        }
    }
}

void ag_paint(ag_rgb &dst, const ag_alpha &cov, int x, int y, ag_col c)
{
    ag_paint_gradient(dst, cov, x, y, c, c);
}

// Takes the maximum over a disc. The bound r*r + r rounds the disc out: for r = 3 the limit is 12,
// so offset (3, 1) at 10 counts and (3, 2) at 13 does not.
ag_alpha ag_alpha_grow(const ag_alpha &src, int r)
{
    ag_alpha out = ag_alpha_make(src.w, src.h);
    for (int y = 0; y < src.h; y++)
        for (int x = 0; x < src.w; x++) {
            float m = 0;
            for (int j = -r; j <= r; j++)
                for (int i = -r; i <= r; i++) {
                    int sx = x + i, sy = y + j;
                    if (i * i + j * j > r * r + r || sx < 0 || sy < 0 || sx >= src.w || sy >= src.h)
                        continue;
                    m = std::max(m, src.a[(size_t)sy * src.w + sx]);
                }
            out.a[(size_t)y * src.w + x] = m;
        }
    return out;
}

ag_alpha ag_alpha_blur(const ag_alpha &src, int r)
{
    ag_alpha out = ag_alpha_make(src.w, src.h);
    // Edge samples are clamped, so border pixels repeat, and the sum is always divided by the full
    // window: for r = 4, that is 81.
    float n = (float)((2 * r + 1) * (2 * r + 1));
    for (int y = 0; y < src.h; y++)
        for (int x = 0; x < src.w; x++) {
            float s = 0;
            for (int j = -r; j <= r; j++)
                for (int i = -r; i <= r; i++) {
                    int sx = std::clamp(x + i, 0, src.w - 1), sy = std::clamp(y + j, 0, src.h - 1);
                    s += src.a[(size_t)sy * src.w + sx];
                }
            out.a[(size_t)y * src.w + x] = s / n;
        }
    return out;
}

// Copies pixels without blending and clips them to dst.
void ag_blit(ag_rgb &dst, const ag_rgb &src, int x, int y)
{
    for (int j = 0; j < src.h; j++)
        for (int i = 0; i < src.w; i++)
            if (x + i >= 0 && y + j >= 0 && x + i < dst.w && y + j < dst.h)
                dst.px[(size_t)(y + j) * dst.w + x + i] = src.px[(size_t)j * src.w + i];
}

// Paints a band b pixels wide around the w x h rectangle at (x, y) and leaves the inside
// untouched.
void ag_frame(ag_rgb &dst, int x, int y, int w, int h, int b, ag_col base)
{
    for (int j = -b; j < h + b; j++)
        for (int i = -b; i < w + b; i++) {
            if (i >= 0 && j >= 0 && i < w && j < h)
                continue;
            int dx = x + i, dy = y + j;
            if (dx < 0 || dy < 0 || dx >= dst.w || dy >= dst.h)
                continue;
            // Distance into the frame from its outer edge on each side decides the facet.
            int left = i + b, top = j + b, right = w + b - 1 - i, bottom = h + b - 1 - j;
            int m = std::min(std::min(left, top), std::min(right, bottom));
            // Left and top facets are brightened and right and bottom darkened. Where two
            // distances tie, the light side wins.
            float light = (m == left || m == top) ? 1.35f : 0.55f;
            // The ridge varies with depth: for b = 4, m = 0 gives 0.8 and m = 1 gives 7 % 9 = 7,
            // so 0.8 + 0.4 x 7 / 8 = 1.15.
            float ridge = 0.8f + 0.4f * (float)((m * 7) % (2 * b + 1)) / (float)(2 * b);
            float k = std::min(light * ridge, 1.6f);
            dst.px[(size_t)dy * dst.w + dx] =
                ag_col{std::min(base.r * k, 255.0f), std::min(base.g * k, 255.0f), std::min(base.b * k, 255.0f)};
        }
}
