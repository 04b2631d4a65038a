// The walkers' division by a reciprocal must give the integer division's quotient exactly.
#include <gtest/gtest.h>

#include <random>

#include "engine3d/raster/poly_edge.h"

namespace {

int64_t exact(int64_t n, int64_t d)
{
    return n / d;
}

// Quotients that land on an integer, just below and just above one, of either sign, and the
// largest dividends the walkers form (32-bit differences times 256).
TEST(PolyDiv, MatchesIntegerDivisionAtTheEdges)
{
    const int64_t big = (int64_t)UINT32_MAX * 256;
    const int64_t divisors[] = {1, 2, 3, 7, 239, 240, 479, 641, 65535, 16777215};
    for (int64_t d : divisors) {
        double rd = 1.0 / (double)d;
        const int64_t dividends[] = {0, 1, -1, d, -d, d - 1, -(d - 1), d + 1, -(d + 1),
                                     7 * d, 7 * d - 1, -7 * d + 1, big, -big,
                                     big / d * d, -(big / d * d), big / d * d - 1};
        for (int64_t n : dividends)
            EXPECT_EQ(poly_div(n, d, rd), exact(n, d)) << n << " / " << d;
    }
}

TEST(PolyDiv, MatchesIntegerDivisionOverRandomOperands)
{
    std::mt19937_64 rng(20);
    for (int i = 0; i < 200000; i++) {
        int64_t d = (int64_t)(rng() % 100000) + 1;
        int64_t n = (int64_t)(rng() % ((uint64_t)1 << 41)) - ((int64_t)1 << 40);
        if (i & 1)
            n = n / d * d - (int64_t)(rng() % 3) + 1;   // near a whole quotient
        ASSERT_EQ(poly_div(n, d, 1.0 / (double)d), exact(n, d)) << n << " / " << d;
    }
}

}  // namespace
