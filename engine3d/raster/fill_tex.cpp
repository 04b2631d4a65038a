// Affine texture fillers: plain (8 and 32 bits), integer z-buffered (8 and 32 bits) and shaded.
#include "engine3d/raster/poly_fill.h"
#include "engine3d/raster/poly_span.h"

// Table row r on target row r; u, v in 8.8 with gradients from the 24.8 middle width.
// P is the pixel and texel type: texel words are copied unchanged.
template <typename P> static void poly_tex_rows()
{
    const P *tex = (const P *)poly_tex1;
    uint32_t du = poly_mid_gradient(1, 8), dv = poly_mid_gradient(2, 8);
    for (int32_t r = poly_ymax - 1; r >= poly_ymin; r--) {
        poly_span s;
        if (!poly_span_at(r, 1, 0, &s))
            continue;
        uint32_t u = poly_advance(poly_edge_right[1][r] >> 8, du, s.skip);
        uint32_t v = poly_advance(poly_edge_right[2][r] >> 8, dv, s.skip);
        P *p = (P *)poly_target + r * poly_width + s.xl + s.width;
        for (int32_t n = s.width; n >= 0; n--) {
            *p-- = tex[poly_texel88(u, v)];
            u += du;
            v += dv;
        }
    }
}

// Table row r on target row r + 1; u, v and depth x 256 with 16 fraction bits, gradients from
// the whole-pixel middle width. A pixel is drawn only where the stored word is greater
// (unsigned) than its z, which then replaces it; equal depths do not draw.
template <typename P> static void poly_tex_z_rows()
{
    if (!poly_zbuffer_fits())
        return;
    const P *tex = (const P *)poly_tex1;
    uint32_t du = poly_mid_gradient(1, 16), dv = poly_mid_gradient(2, 16);
    uint32_t dz = poly_mid_gradient(3, 16);
    for (int32_t r = poly_ymax - 1; r >= poly_ymin; r--) {
        poly_span s;
        if (!poly_span_at(r, 1, 0, &s))
            continue;
        uint32_t u = poly_advance(poly_edge_right[1][r], du, s.skip);
        uint32_t v = poly_advance(poly_edge_right[2][r], dv, s.skip);
        uint32_t z = poly_advance(poly_edge_right[3][r], dz, s.skip);
        int32_t i = (r + 1) * poly_width + s.xl + s.width;
        for (int32_t n = s.width; n >= 0; n--, i--) {
            if (poly_zbuffer[i] > z) {
                poly_zbuffer[i] = z;
                ((P *)poly_target)[i] = tex[poly_texel16(u, v)];
            }
            u += du;
            v += dv;
            z += dz;
        }
    }
}

void poly_fill_tex8(const raster_vertex *)
{
    poly_tex_rows<uint8_t>();
}

void poly_fill_tex32(const raster_vertex *)
{
    poly_tex_rows<uint32_t>();
}

void poly_fill_tex8_z(const raster_vertex *)
{
    poly_tex_z_rows<uint8_t>();
}

void poly_fill_tex32_z(const raster_vertex *)
{
    poly_tex_z_rows<uint32_t>();
}

// Table row r on target row r + 1; u, v with 16 fraction bits and per-polygon gradients from
// the whole-pixel middle width, intensity per row. The light level is added to the texel: the
// texture and palette are laid out as colour groups times light levels.
void poly_fill_tex8_shade(const raster_vertex *)
{
    const uint8_t *tex = poly_tex1;
    uint32_t du = poly_mid_gradient(1, 16), dv = poly_mid_gradient(2, 16);
    for (int32_t r = poly_ymax - 1; r >= poly_ymin; r--) {
        poly_span s;
        if (!poly_span_at(r, 1, 0, &s))
            continue;
        uint32_t di = poly_row_gradient(3, r, s.full);
        uint32_t u = poly_advance(poly_edge_right[1][r], du, s.skip);
        uint32_t v = poly_advance(poly_edge_right[2][r], dv, s.skip);
        uint32_t i = poly_advance(poly_edge_right[3][r], di, s.skip);
        uint8_t *p = (uint8_t *)poly_target + (r + 1) * poly_width + s.xl + s.width;
        for (int32_t n = s.width; n >= 0; n--) {
            *p-- = (uint8_t)(tex[poly_texel16(u, v)] + (i >> 16));
            u += du;
            v += dv;
            i += di;
        }
    }
}
