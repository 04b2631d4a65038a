// Environment-mapped 8-bit fillers: texture plus environment texel, and its keyed variant.
#include "engine3d/raster/poly_fill.h"
#include "engine3d/raster/poly_span.h"

// Environment texel of a pair whose upper 16 bits hold the 8.8 coordinate: the integer part is
// the top byte, so both coordinates wrap modulo 256 by themselves.
static uint32_t poly_env_texel(uint32_t eu, uint32_t ev)
{
    return (eu >> 24) + ((ev >> 24) << 8);
}

// Table row r on target row r + 1, a zero-width row drawn as one pixel. u, v run in 8.8; the
// environment pair runs in the upper halves. All gradients come from the 24.8 middle width.
void poly_fill_tex8_env(const raster_vertex *)
{
    uint32_t du = poly_mid_gradient(1, 8), dv = poly_mid_gradient(2, 8);
    uint32_t deu = (uint32_t)poly_mid_gradient(3, 8) << 16;
    uint32_t dev = (uint32_t)poly_mid_gradient(4, 8) << 16;
    for (int32_t r = poly_ymax - 1; r >= poly_ymin; r--) {
        poly_span s;
        if (!poly_span_at(r, 0, 0, &s))
            continue;
        uint32_t u = poly_advance(poly_edge_right[1][r] >> 8, du, s.skip);
        uint32_t v = poly_advance(poly_edge_right[2][r] >> 8, dv, s.skip);
        uint32_t eu = poly_advance(((uint32_t)poly_edge_right[3][r] << 8) & 0xFFFF0000, deu, s.skip);
        uint32_t ev = poly_advance(((uint32_t)poly_edge_right[4][r] << 8) & 0xFFFF0000, dev, s.skip);
        uint8_t *p = (uint8_t *)poly_target + (r + 1) * poly_width + s.xl + s.width;
        for (int32_t n = s.width; n >= 0; n--) {
            *p-- = (uint8_t)(poly_tex1[poly_texel88(u, v)] + poly_tex2[poly_env_texel(eu, ev)]);
            u += du;
            v += dv;
            eu += deu;
            ev += dev;
        }
    }
}

// Packs an 8.8 texture coordinate (low half) and an 8.8 environment coordinate (high half) into
// one word; a carry or borrow out of the low half passes into the high half (deliberate).
static uint32_t poly_pack(int32_t tex16, int32_t env16)
{
    return (uint32_t)(tex16 >> 8) + (((uint32_t)env16 << 8) & 0xFFFF0000);
}

// Table row r on target row r + 1, zero-width rows skipped. One addition steps both halves of
// pu (u, env_u) and pv (v, env_v); every coordinate wraps modulo 256. A slot-1 texel of 0 is
// transparent: the pixel keeps what it had.
void poly_fill_tex8_env_key(const raster_vertex *)
{
    uint32_t dpu = (uint32_t)poly_mid_gradient(1, 8) + ((uint32_t)poly_mid_gradient(3, 8) << 16);
    uint32_t dpv = (uint32_t)poly_mid_gradient(2, 8) + ((uint32_t)poly_mid_gradient(4, 8) << 16);
    for (int32_t r = poly_ymax - 1; r >= poly_ymin; r--) {
        poly_span s;
        if (!poly_span_at(r, 1, 0, &s))
            continue;
        uint32_t pu = poly_advance(poly_pack(poly_edge_right[1][r], poly_edge_right[3][r]), dpu, s.skip);
        uint32_t pv = poly_advance(poly_pack(poly_edge_right[2][r], poly_edge_right[4][r]), dpv, s.skip);
        uint8_t *p = (uint8_t *)poly_target + (r + 1) * poly_width + s.xl + s.width;
        for (int32_t n = s.width; n >= 0; n--, p--) {
            uint8_t t = poly_tex1[((pu >> 8) & 0xFF) + (pv & 0xFF00)];
            if (t)
                *p = (uint8_t)(t + poly_tex2[(pu >> 24) + ((pv >> 16) & 0xFF00)]);
            pu += dpu;
            pv += dpv;
        }
    }
}
