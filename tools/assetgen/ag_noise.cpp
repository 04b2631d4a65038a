// Deterministic pseudo-random numbers and value noise for the generators.
#include "tools/assetgen/ag_noise.h"

#include <cmath>

// 64-bit LCG (Knuth's MMIX constants), top 32 bits out.
uint32_t ag_rand(ag_rng &r)
{
    r.s = r.s * 6364136223846793005ull + 1442695040888963407ull;
    return (uint32_t)(r.s >> 32);
}

float ag_randf(ag_rng &r)
{
    // The top 24 bits over 2^24: 0 up to 1 - 2^-24, each value exact in a float.
    return (float)(ag_rand(r) >> 8) / 16777216.0f;
}

static float ag_lattice(int32_t x, int32_t y, uint32_t seed)
{
    // Integer hash of the cell corner and seed; the low 24 bits over 2^24 - 1 give 0..1 inclusive.
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (float)(h & 0xffffff) / 16777215.0f;
}

float ag_noise(float x, float y, uint32_t seed)
{
    float fx = std::floor(x), fy = std::floor(y);
    int32_t ix = (int32_t)fx, iy = (int32_t)fy;
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx); // smoothstep between lattice points
    ty = ty * ty * (3 - 2 * ty);
    float a = ag_lattice(ix, iy, seed), b = ag_lattice(ix + 1, iy, seed);
    float c = ag_lattice(ix, iy + 1, seed), d = ag_lattice(ix + 1, iy + 1, seed);
    // Bilinear blend of the four corners with the smoothed weights; at tx = ty = 0 it returns a.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float ag_fbm(float x, float y, int octaves, uint32_t seed)
{
    // norm sums the amplitudes used (0.875 for three octaves) so that the result stays in 0..1;
    // octaves must be at least 1.
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; o++) {
        sum += amp * ag_noise(x, y, seed + (uint32_t)o * 101u);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}
