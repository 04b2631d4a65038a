// Fixed-point sine and square-root tables with their builders.
#include "engine3d/fix.h"

int32_t fix_sin_table[fix_sin_entries];
int32_t fix_sqrt_table[fix_sqrt_entries];

// 16384 x (x / 4096)^n. The product r x x wraps modulo 2^32 on overflow, as it does for
// n = 8 near the ends of the sine table's range; the table values include that wrap.
int32_t fix_pow(int32_t x, int32_t n)
{
    int32_t r = 16384;
    for (int32_t i = 0; i < n; i++)
        r = (int32_t)((uint32_t)r * (uint32_t)x) >> 12;
    return r;
}

// Cosine series of x / 4096 radians (x in 12-bit fixed point) over -6400 ... 6375 in steps
// of 25: the positive half-wave of a 1024-step sine, scaled to 32767.
void fix_make_sin_table()
{
    for (int32_t i = 0; i < 512; i++) {
        int32_t x = -6400 + 25 * i;
        int32_t s = fix_pow(x, 4) / 12 + 32767 - fix_pow(x, 2) - fix_pow(x, 6) / 360 +
                    fix_pow(x, 8) / 20160;
        fix_sin_table[i] = s;
        fix_sin_table[512 + i] = -s;
        if (i <= 256)
            fix_sin_table[1024 + i] = s;
    }
}

// 8.8 roots, exact at perfect squares k^2 and linear between them.
void fix_make_sqrt_table()
{
    for (int32_t k = 0; k * k < fix_sqrt_entries; k++) {
        int32_t q = 65536 / (2 * k + 1);
        int32_t jq = 0;
        for (int32_t j = 0; j <= 2 * k && k * k + j < fix_sqrt_entries; j++) {
            fix_sqrt_table[k * k + j] = k * 256 + (jq >> 8);
            jq += q;
        }
    }
}

// Reduces v by 6 bits (3 bits of root) at a time into the table's range; the true root is
// the result x 2^shift / 256. v must not be negative.
int32_t fix_sqrt(int32_t v, int32_t *shift)
{
    while (v > fix_sqrt_entries - 1) {
        v >>= 6;
        *shift += 3;
    }
    return fix_sqrt_table[v];
}
