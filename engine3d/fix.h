// Fixed-point helpers: the double-to-integer conversion, the sine and square-root tables.
#pragma once
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

constexpr int fix_sin_entries = 1281;    // a turn of 1024 steps plus 257, for cosines at +256
constexpr int fix_sqrt_entries = 4096;

extern int32_t fix_sin_table[fix_sin_entries];   // sine scaled to 32767
extern int32_t fix_sqrt_table[fix_sqrt_entries]; // 8.8 square root of the index

// Truncates toward zero. Values beyond the 32-bit range saturate instead of being undefined;
// NaN gives 0.
inline int32_t fix_trunc(double v)
{
#if defined(__SSE2__)
    // The hardware conversion truncates and gives INT32_MIN for anything it cannot represent;
    // only that answer needs the checks below.
    int32_t i = _mm_cvttsd_si32(_mm_set_sd(v));
    if (i != INT32_MIN)
        return i;
#endif
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    if (v != v)
        return 0;
    return (int32_t)v;
}

void fix_make_sin_table();
void fix_make_sqrt_table();
int32_t fix_pow(int32_t x, int32_t n);
int32_t fix_sqrt(int32_t v, int32_t *shift);
