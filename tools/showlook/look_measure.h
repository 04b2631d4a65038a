// The two measures of how the lattice and the bounce parts read: how much of the lattice's
// view is black, and how bright the ball is. Shared by the showlook tool and the asset tests.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int look_view_columns = 228;  // left of the lattice's overlay strip
constexpr int look_render_rows = 155;   // the rows the bounce render reaches
constexpr uint32_t look_dark = 16;      // every channel below it counts as black

inline bool look_is_black(uint32_t px)
{
    return (px >> 16 & 255) < look_dark && (px >> 8 & 255) < look_dark && (px & 255) < look_dark;
}

// Share of the near-black pixels of a 320x240 frame in columns 0 to 227.
inline double look_black_share(const uint32_t *px)
{
    size_t black = 0;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < look_view_columns; x++)
            black += look_is_black(px[y * 320 + x]);
    return (double)black / (240.0 * look_view_columns);
}

// Luma of a 0x00RRGGBB pixel, 0 to 255.
inline double look_luma(uint32_t px)
{
    return 0.299 * (px >> 16 & 255) + 0.587 * (px >> 8 & 255) + 0.114 * (px & 255);
}

inline double look_median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The most samples in a row above the limit.
inline int look_longest_run_above(const std::vector<double> &v, double limit)
{
    int run = 0, longest = 0;
    for (double x : v) {
        run = x > limit ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}
