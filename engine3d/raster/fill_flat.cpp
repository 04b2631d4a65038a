// Untextured 8-bit fillers: one flat colour, and Gouraud shading by the interpolated intensity.
#include <cstring>

#include "engine3d/raster/poly_fill.h"
#include "engine3d/raster/poly_span.h"

// Draws table row r on target row r + 1; a zero-width row is one pixel.
void poly_fill_flat8(const raster_vertex *v)
{
    uint8_t colour = (uint8_t)v[0].intensity;
    for (int32_t r = poly_ymax - 1; r >= poly_ymin; r--) {
        poly_span s;
        if (poly_span_at(r, 0, 0, &s))
            memset((uint8_t *)poly_target + (r + 1) * poly_width + s.xl, colour, s.width + 1);
    }
}

// Intensity in slot 1 with 16 fraction bits, its gradient taken per row; the pixel is the
// integer part modulo 256. Clipped rows must keep two pixels (deliberate: never a lone pixel
// at the target's side edges).
void poly_fill_gouraud8(const raster_vertex *)
{
    for (int32_t r = poly_ymax - 1; r >= poly_ymin; r--) {
        poly_span s;
        if (!poly_span_at(r, 1, 1, &s))
            continue;
        uint32_t di = poly_row_gradient(1, r, s.full);
        uint32_t i = poly_advance(poly_edge_right[1][r], di, s.skip);
        uint8_t *p = (uint8_t *)poly_target + (r + 1) * poly_width + s.xl + s.width;
        for (int32_t n = s.width; n >= 0; n--) {
            *p-- = (uint8_t)(i >> 16);
            i += di;
        }
    }
}
