// Perspective texture fillers: exact coordinates every 16 pixels, linear steps between.
#include <cstring>

#include "engine3d/raster/poly_fill.h"
#include "engine3d/raster/poly_span.h"

constexpr int32_t poly_segment = 16;

// Row set-up shared by the perspective fillers. Slots 1 and 2 hold u, v x 256 (16 fraction
// bits), slot 3 the camera distance. uz, vz and w are u / z, v / z and 1 / z at the span's
// right end (after clipping) with their gradients per pixel toward the left; ue, ve are the
// exact coordinates there.
struct poly_persp_row {
    double uz, vz, w;
    double duz, dvz, dw;
    uint32_t ue, ve;
};

static bool poly_persp_setup(int32_t r, poly_span *s, poly_persp_row *p)
{
    if (!poly_span_at(r, 1, 0, s))
        return false;
    int32_t zl = poly_edge_left[3][r], zr = poly_edge_right[3][r];
    if (zl <= 0 || zr <= 0)
        return false;
    p->ue = poly_edge_right[1][r];
    p->ve = poly_edge_right[2][r];
    // Deliberate: u / z is an integer division before it becomes a double.
    p->uz = poly_edge_right[1][r] / zr;
    p->vz = poly_edge_right[2][r] / zr;
    p->w = 1.0 / zr;
    p->duz = ((double)(poly_edge_left[1][r] / zl) - p->uz) / s->full;
    p->dvz = ((double)(poly_edge_left[2][r] / zl) - p->vz) / s->full;
    p->dw = (1.0 / zl - 1.0 / zr) / s->full;
    if (s->skip) {
        p->uz += s->skip * p->duz;
        p->vz += s->skip * p->dvz;
        p->w += s->skip * p->dw;
        p->ue = poly_dtoi(p->uz / p->w);
        p->ve = poly_dtoi(p->vz / p->w);
    }
    return true;
}

// Linear step over one segment: a sixteenth of the way to the exact value at its far end.
static uint32_t poly_segment_step(uint32_t from, uint32_t to)
{
    return (uint32_t)((int32_t)(to - from) >> 4);
}

// Table row r on target row r + 1. A last segment shorter than 16 pixels still steps toward
// the point 16 pixels on, beyond the span's left end (deliberate).
template <typename P> static void poly_ptex_rows()
{
    const P *tex = (const P *)poly_tex1;
    for (int32_t r = poly_ymax - 1; r >= poly_ymin; r--) {
        poly_span s;
        poly_persp_row q;
        if (!poly_persp_setup(r, &s, &q))
            continue;
        P *p = (P *)poly_target + (r + 1) * poly_width + s.xl + s.width;
        for (int32_t j = 0; j <= s.width; j += poly_segment) {
            uint32_t u = q.ue, v = q.ve;
            q.uz += poly_segment * q.duz;
            q.vz += poly_segment * q.dvz;
            q.w += poly_segment * q.dw;
            q.ue = poly_dtoi(q.uz / q.w);
            q.ve = poly_dtoi(q.vz / q.w);
            uint32_t du = poly_segment_step(u, q.ue), dv = poly_segment_step(v, q.ve);
            int32_t n = s.width + 1 - j < poly_segment ? s.width + 1 - j : poly_segment;
            for (; n > 0; n--) {
                *p-- = tex[poly_texel16(u, v)];
                u += du;
                v += dv;
            }
        }
    }
}

void poly_fill_ptex8(const raster_vertex *)
{
    poly_ptex_rows<uint8_t>();
}

void poly_fill_ptex32(const raster_vertex *)
{
    poly_ptex_rows<uint32_t>();
}

// As poly_fill_ptex8, but w = 1 / z also steps per pixel and is tested against the z-buffer
// word read as a float (larger is nearer): the pixel is drawn, and w stored as a float, when w
// is greater or the two do not compare.
void poly_fill_ptex8_z(const raster_vertex *)
{
    if (!poly_zbuffer_fits())
        return;
    for (int32_t r = poly_ymax - 1; r >= poly_ymin; r--) {
        poly_span s;
        poly_persp_row q;
        if (!poly_persp_setup(r, &s, &q))
            continue;
        int32_t i = (r + 1) * poly_width + s.xl + s.width;
        for (int32_t j = 0; j <= s.width; j += poly_segment) {
            uint32_t u = q.ue, v = q.ve;
            q.uz += poly_segment * q.duz;
            q.vz += poly_segment * q.dvz;
            double far_w = q.w + poly_segment * q.dw;
            q.ue = poly_dtoi(q.uz / far_w);
            q.ve = poly_dtoi(q.vz / far_w);
            uint32_t du = poly_segment_step(u, q.ue), dv = poly_segment_step(v, q.ve);
            int32_t n = s.width + 1 - j < poly_segment ? s.width + 1 - j : poly_segment;
            for (; n > 0; n--, i--) {
                float stored;
                memcpy(&stored, &poly_zbuffer[i], sizeof stored);
                if (!(q.w <= stored)) {
                    float nearer = (float)q.w;
                    memcpy(&poly_zbuffer[i], &nearer, sizeof nearer);
                    ((uint8_t *)poly_target)[i] = poly_tex1[poly_texel16(u, v)];
                }
                u += du;
                v += dv;
                q.w += q.dw;
            }
        }
    }
}
