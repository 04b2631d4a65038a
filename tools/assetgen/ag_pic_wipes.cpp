// The wipe masks: a smooth field per mask, spread evenly over its levels so every wipe runs
// at a steady pace, then mapped onto the mask's value range. Palette: grey, entry i = (i, i, i).
#include <algorithm>
#include <cmath>
#include <numeric>

#include "tools/assetgen/ag_noise.h"
#include "tools/assetgen/ag_pics.h"

namespace {

constexpr float ag_pi = 3.14159265f;

// Ranks the field and splits it into `levels` equal shares, lowest field first; share k gets
// the value lo + k x (hi - lo) / (levels - 1), rounded.
ag_picture ag_wipe_from_field(int w, int h, const std::vector<float> &f, int levels, int lo, int hi)
{
    std::vector<uint32_t> order(f.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return f[a] < f[b]; });
    ag_picture p = ag_picture_make(w, h);
    for (size_t r = 0; r < order.size(); r++) {
        int k = (int)(r * (size_t)levels / order.size());
        p.pix[order[r]] = (uint8_t)(lo + (k * (hi - lo) * 2 + (levels - 1)) / (2 * (levels - 1)));
    }
    for (int i = 0; i < 256; i++)
        p.palette[3 * i] = p.palette[3 * i + 1] = p.palette[3 * i + 2] = (uint8_t)i;
    return p;
}

template <typename F> std::vector<float> ag_wipe_field(int w, int h, F fn)
{
    std::vector<float> f((size_t)w * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            f[(size_t)y * w + x] = fn((float)x, (float)y);
    return f;
}

// Turns about the centre: 0..1 from the positive x axis.
float ag_turn(float x, float y, float cx, float cy)
{
    return std::atan2(y - cy, x - cx) / (2 * ag_pi) + 0.5f;
}

} // namespace

// Marbled swirls: fractal noise bent twice by itself.
ag_picture ag_pic_wipe1()
{
    return ag_wipe_from_field(320, 240, ag_wipe_field(320, 240, [](float x, float y) {
        float px = x / 110.0f, py = y / 110.0f;
        float qx = ag_fbm(px, py, 4, 71), qy = ag_fbm(px + 5.2f, py + 1.3f, 4, 72);
        float rx = ag_fbm(px + 4 * qx + 1.7f, py + 4 * qy + 9.2f, 4, 73);
        float ry = ag_fbm(px + 4 * qx + 8.3f, py + 4 * qy + 2.8f, 4, 74);
        return ag_fbm(px + 4 * rx, py + 4 * ry, 5, 75);
    }), 44, 16, 239);
}

// One large swirl: an arm that winds once from the centre to the corners sweeps round.
ag_picture ag_pic_wipe2()
{
    return ag_wipe_from_field(320, 240, ag_wipe_field(320, 240, [](float x, float y) {
        float r = std::hypot(x - 160, y - 120) / 200.0f;
        float a = ag_turn(x, y, 160, 120) + 0.95f * r + 0.04f * ag_fbm(x / 40, y / 40, 3, 81);
        return a - std::floor(a) + 0.02f * r;
    }), 37, 23, 207);
}

// Tight spiral: each level is a spiral arm of 24-pixel pitch; the arms turn as the level
// rises while the revealed area grows from the centre.
ag_picture ag_pic_wipe3()
{
    return ag_wipe_from_field(320, 240, ag_wipe_field(320, 240, [](float x, float y) {
        float r = std::hypot(x - 160, y - 120);
        float u = ag_turn(x, y, 160, 120) + r / 24.0f;
        return 0.55f * (u - std::floor(u)) + 0.45f * r / 200.0f;
    }), 42, 39, 251);
}

// Soft bands, darker at the top: the wipe falls from the top in wavy bands.
ag_picture ag_pic_wipe5()
{
    return ag_wipe_from_field(320, 240, ag_wipe_field(320, 240, [](float x, float y) {
        float wobble = 3.0f * ag_fbm(x / 90, y / 90, 3, 91);
        float bands = 0.5f + 0.5f * std::sin(y / 11.0f + wobble + std::sin(x / 37.0f) * 0.8f);
        return y / 240.0f * 0.75f + 0.25f * bands;
    }), 40, 39, 239);
}

// A dark jagged line across the middle; values rise away from it in flame-like streaks.
ag_picture ag_pic_wipe6()
{
    return ag_wipe_from_field(320, 256, ag_wipe_field(320, 256, [](float x, float y) {
        float mid = 120 + 40 * (ag_fbm(x / 60, 0.3f, 3, 101) - 0.5f) + 14 * (ag_noise(x / 5, 7.7f, 102) - 0.5f);
        float d = std::abs(y - mid);
        float streak = ag_fbm(x / 6.0f, d / 70.0f + (y < mid ? 0 : 31), 4, 103);
        return d * (0.45f + 1.1f * streak);
    }), 45, 1, 231);
}
