// Bump mapping: the pre-pass filler into the bump buffers and the composition into the target.
#include "engine3d/raster/poly_fill.h"
#include "engine3d/raster/poly_span.h"

uint8_t poly_bump_colour[poly_bump_pixels];
uint8_t poly_bump_height[poly_bump_pixels];
uint16_t poly_bump_env[poly_bump_pixels];
uint8_t poly_bump_table[poly_bump_table_size];

// Table row r on target row r + 1, a zero-width row drawn as one pixel; writes the bump
// buffers only. u, v (height map in slot 1, colour texture in slot 2) and env_u, env_v run in
// 8.8 and advance before each pixel, so the rightmost pixel takes the values one step in
// (deliberate).
void poly_fill_bump8(const raster_vertex *)
{
    uint32_t du = poly_mid_gradient(1, 8), dv = poly_mid_gradient(2, 8);
    uint32_t deu = poly_mid_gradient(3, 8), dev = poly_mid_gradient(4, 8);
    for (int32_t r = poly_ymax - 1; r >= poly_ymin; r--) {
        poly_span s;
        if (!poly_span_at(r, 0, 0, &s))
            continue;
        uint32_t u = poly_advance(poly_edge_right[1][r] >> 8, du, s.skip);
        uint32_t v = poly_advance(poly_edge_right[2][r] >> 8, dv, s.skip);
        uint32_t eu = poly_advance(poly_edge_right[3][r] >> 8, deu, s.skip);
        uint32_t ev = poly_advance(poly_edge_right[4][r] >> 8, dev, s.skip);
        int32_t i = (r + 1) * poly_width + s.xl + s.width;
        for (int32_t n = s.width; n >= 0; n--, i--) {
            u += du;
            v += dv;
            eu += deu;
            ev += dev;
            uint32_t t = poly_texel88(u, v);
            poly_bump_env[i] = (uint16_t)((ev & 0xFF00) + ((int32_t)eu >> 8));
            poly_bump_colour[i] = poly_tex2[t];
            poly_bump_height[i] = poly_tex1[t];
        }
    }
}

// Light-table index, clamped to the table: height differences above 127 would leave it.
static int32_t poly_bump_light(int32_t i, int32_t a, int32_t b, int32_t c, int32_t d)
{
    int32_t l = poly_bump_env[i] + 256 * (a - b) + (c - d) + 32768;
    if (l < 0)
        return 0;
    return l < poly_bump_table_size ? l : poly_bump_table_size - 1;
}

// Rows 1 to height - 2: each pixel whose four diagonal heights are all non-zero becomes its
// colour plus the light table at its environment index shifted by the height differences.
// Neighbours are taken by index, so at the side columns they come from the far end of the
// neighbouring rows. The first and last pixel of that range would reach one entry outside the
// target's pixels; they count as having no surface and are left unchanged.
void poly_bump_compose()
{
    uint8_t *out = (uint8_t *)poly_target;
    int32_t w = poly_width;
    for (int32_t i = w + 1; i < (poly_height - 1) * w - 1; i++) {
        int32_t a = poly_bump_height[i - w + 1], b = poly_bump_height[i + w - 1];
        int32_t c = poly_bump_height[i - w - 1], d = poly_bump_height[i + w + 1];
        if (!a || !b || !c || !d)
            continue;
        out[i] = (uint8_t)(poly_bump_colour[i] + poly_bump_table[poly_bump_light(i, a, b, c, d)]);
    }
}
