// Span rules shared by every filler: span ends and clipping, gradients, texel addressing.
#pragma once
#include <cstdint>

#include "engine3d/raster/poly_edge.h"

// One row's span. Pixels run from column xl + width down to xl; the running values start
// skip gradients in from the right table's values (the columns cut off at the right edge).
struct poly_span {
    int32_t xl;
    int32_t width;
    int32_t full;   // whole-pixel width before clipping, for per-row gradients
    int32_t skip;
};

// Span of table row r. Rows narrower than min_width (0 or 1) are skipped. A clipped span must
// keep margin more columns inside the target (Gouraud keeps 1: never a one-pixel clipped span).
inline bool poly_span_at(int32_t r, int32_t min_width, int32_t margin, poly_span *s)
{
    int32_t xl = poly_edge_left[0][r] >> 16;
    int32_t xr = poly_edge_right[0][r] >> 16;
    int32_t width = xr - xl;
    if (width < min_width)
        return false;
    s->full = width;
    s->skip = 0;
    if (xl < 0) {
        if (xr < margin)
            return false;
        xl = 0;
        width = xr;
    }
    if (xr > poly_width - 1) {
        if (xl > poly_width - 1 - margin)
            return false;
        s->skip = xr - (poly_width - 1);
        width = poly_width - 1 - xl;
    }
    s->xl = xl;
    s->width = width;
    return true;
}

// Per-polygon gradient of slot c from the middle row: the middle width is taken in 24.8
// (shift 8, giving 8.8 gradients) or in whole pixels (shift 16, giving 16-fraction gradients).
// A middle width of 0 gives a gradient of 0.
inline int32_t poly_mid_gradient(int c, int shift)
{
    int32_t m = (poly_ymin + poly_ymax) >> 1;
    int64_t width = ((int64_t)poly_edge_right[0][m] - poly_edge_left[0][m]) >> shift;
    if (width == 0)
        return 0;
    return (int32_t)(((int64_t)poly_edge_left[c][m] - poly_edge_right[c][m]) / width);
}

// Per-row gradient of slot c over a row of the given (non-zero) whole-pixel width.
inline int32_t poly_row_gradient(int c, int32_t r, int32_t width)
{
    return (int32_t)(((int64_t)poly_edge_left[c][r] - poly_edge_right[c][r]) / width);
}

// A running value moved n steps of its gradient, in 32-bit modular arithmetic.
inline uint32_t poly_advance(uint32_t value, uint32_t gradient, int32_t n)
{
    return value + (uint32_t)n * gradient;
}

// Texel indices: the row is v's integer part modulo 256, u's integer part is added unwrapped
// (it reads into the next row). Indices outside the map and its spare texels are clamped to the
// last spare texel, so coordinates from files never read outside a texture.
inline uint32_t poly_texel_clamp(int32_t i)
{
    uint32_t k = (uint32_t)i;
    return k < (uint32_t)tex_texels ? k : (uint32_t)tex_texels - 1;
}

// u, v in 8.8.
inline uint32_t poly_texel88(uint32_t u, uint32_t v)
{
    return poly_texel_clamp(((int32_t)u >> 8) + (int32_t)(v & 0xFF00));
}

// u, v with 16 fraction bits.
inline uint32_t poly_texel16(uint32_t u, uint32_t v)
{
    return poly_texel_clamp(((int32_t)u >> 16) + (int32_t)((v >> 8) & 0xFF00));
}

// True when a z-buffer exists and was made for a target of the current size; the z-buffer
// fillers draw nothing otherwise.
inline bool poly_zbuffer_fits()
{
    return poly_zbuffer && poly_zbuffer_width == poly_width && poly_zbuffer_height == poly_height;
}
