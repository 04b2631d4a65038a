// poly_draw: bounding box, rejection and row clamping, then the two passes over the edge tables.
#include "engine3d/raster/poly_edge.h"

// Clamps [*lo, *hi] to [0, size - 1]; false when the range lies wholly outside.
static bool poly_clamp_range(int32_t *lo, int32_t *hi, int32_t size)
{
    if (*lo < 0) {
        if (*hi < 0)
            return false;
        *lo = 0;
    }
    if (*hi > size - 1) {
        if (*lo > size - 1)
            return false;
        *hi = size - 1;
    }
    return true;
}

// A perspective edge with a depth below 1 writes nothing, which would leave rows of earlier
// polygons in the tables; such a polygon is skipped whole instead.
static bool poly_depths_usable(int32_t n, const raster_vertex *v)
{
    if (poly_edge_walker != poly_edge_persp)
        return true;
    for (int32_t i = 0; i < n; i++)
        if (v[i].depth < 1)
            return false;
    return true;
}

constexpr int32_t poly_fast_corners = 8;

// The affine walk of every edge as poly_edge_affine makes it, with each corner clamped once
// rather than once per edge it ends.
static void poly_walk_affine(int32_t n, const raster_vertex *v)
{
    raster_vertex c[poly_fast_corners];
    for (int32_t i = 0; i < n; i++) {
        c[i] = v[i];
        c[i].x = poly_clamp_coord(v[i].x);
        c[i].y = poly_clamp_coord(v[i].y);
    }
    for (int32_t i = 0; i < n; i++) {
        const raster_vertex &a = c[i], &b = c[i + 1 < n ? i + 1 : 0];
        if (a.y > b.y)
            poly_edge_affine_clamped(b, a, poly_edge_left);
        else
            poly_edge_affine_clamped(a, b, poly_edge_right);
    }
}

void poly_draw(int32_t n, const raster_vertex *v)
{
    int32_t xmin = poly_clamp_coord(v[0].x), xmax = xmin;
    int32_t ymin = poly_clamp_coord(v[0].y), ymax = ymin;
    for (int32_t i = 1; i < n; i++) {
        int32_t x = poly_clamp_coord(v[i].x), y = poly_clamp_coord(v[i].y);
        xmin = x < xmin ? x : xmin;
        xmax = x > xmax ? x : xmax;
        ymin = y < ymin ? y : ymin;
        ymax = y > ymax ? y : ymax;
    }
    poly_xmin = xmin >> 8;
    poly_xmax = xmax >> 8;
    poly_ymin = ymin >> 8;
    poly_ymax = ymax >> 8;
    if (!poly_clamp_range(&poly_ymin, &poly_ymax, poly_height))
        return;
    if (!poly_clamp_range(&poly_xmin, &poly_xmax, poly_width))
        return;
    if (!poly_depths_usable(n, v))
        return;

    if (poly_edge_walker == poly_edge_affine && n <= poly_fast_corners) {
        poly_walk_affine(n, v);
    } else {
        for (int32_t i = 0; i + 1 < n; i++)
            poly_edge_walker(v[i], v[i + 1]);
        poly_edge_walker(v[n - 1], v[0]);
    }
    poly_span_filler(v);
}
