// The test frame and the pixels each X11 set must make of it, worked out per pixel.
#include "tests/xgraft/xt_frame.h"

std::vector<uint32_t> xt_test_frame()
{
    std::vector<uint32_t> f(320 * 240);
    uint32_t seed = 12345;
    for (uint32_t &p : f) {
        seed = seed * 1103515245u + 12345u;
        p = (seed >> 8) & 0xFFFFFF;
    }
    f[0] = 0xFF8040;
    f[1] = 0xFFFFFF;
    return f;
}

int xt_set_width(int set)
{
    return set % 2 ? 320 : 640;
}

int xt_set_height(int set)
{
    return set % 2 ? 240 : 480;
}

uint32_t xt_expected_pixel(int set, const std::vector<uint32_t> &frame, int x, int y)
{
    bool dbl = set % 2 == 0;
    uint32_t p = dbl ? frame[320 * (y / 2) + x / 2] : frame[320 * y + x];
    uint32_t r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
    uint32_t rgb565 = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    switch (set) {
    case 1:
        return (r + g + b) >> 3;
    case 2:
        // 2x2 block: red cell top left and bottom right, green-blue cell on the other diagonal.
        return x % 2 == y % 2 ? r >> 2 : 128 + (b >> 5) * 16 + (g >> 4);
    case 3:
        return rgb565;
    case 4:
        return y % 2 ? 0 : rgb565;
    case 5:
    case 7:
        return p;
    default:
        return y % 2 ? 0 : p;
    }
}
