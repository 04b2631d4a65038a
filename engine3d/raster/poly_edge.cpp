// Edge walkers: interpolate one polygon edge row by row into the left or right edge table.
#include "engine3d/raster/poly_edge.h"

int32_t poly_edge_left[poly_max_slots][poly_table_rows];
int32_t poly_edge_right[poly_max_slots][poly_table_rows];
int32_t poly_step[poly_max_slots];
int32_t poly_cur[poly_max_slots];
double poly_fstep[poly_max_slots];
double poly_fcur[poly_max_slots];

// Running values step in 32-bit modular arithmetic: a step too large for 32 bits still lands
// every row on its exact value as long as the edge's values themselves fit.
static int32_t poly_sub_wrap(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a - (uint32_t)b);
}

// Orders the ends by y: an edge running upward on the screen belongs to the left side.
// Returns the table; top and bottom rows come back in whole pixels.
static int32_t (*poly_edge_order(raster_vertex &a, raster_vertex &b, raster_vertex **top,
                                 raster_vertex **bottom))[poly_table_rows]
{
    a.x = poly_clamp_coord(a.x);
    a.y = poly_clamp_coord(a.y);
    b.x = poly_clamp_coord(b.x);
    b.y = poly_clamp_coord(b.y);
    if (a.y > b.y) {
        *top = &b;
        *bottom = &a;
        return poly_edge_left;
    }
    *top = &a;
    *bottom = &b;
    return poly_edge_right;
}

// The affine walk for S slots (S = 0: poly_slot_count of them), from the ordered ends. The
// globals are read once: the table stores could alias them.
template <int S>
static void poly_edge_affine_slots(const raster_vertex &top, const raster_vertex &bottom,
                                   int32_t (*table)[poly_table_rows])
{
    int32_t ty = top.y >> 8, by = bottom.y >> 8;
    int32_t dy = by - ty;
    if (dy == 0)
        return;

    const int slots = S ? S : poly_slot_count;
    const int32_t height = poly_height;
    // Per slot: the running value from the bottom end and the step, as 32-bit words.
    uint32_t cur[poly_max_slots], st[poly_max_slots];
    int64_t step[poly_max_slots];   // vertex units << 8 per row
    for (int c = 0; c < slots; c++) {
        int32_t end = poly_word(bottom, poly_slots[c]);
        step[c] = (((int64_t)end - poly_word(top, poly_slots[c])) * 256) / dy;
        poly_step[c] = (int32_t)step[c];
        st[c] = (uint32_t)step[c];
        cur[c] = (uint32_t)end << 8;
    }
    if (by > height - 1) {
        if (ty > height - 2)
            return;
        // Deliberately rebuilt from the top end at vertex precision, dropping 8 fraction bits.
        for (int c = 0; c < slots; c++) {
            int32_t end = (int32_t)(poly_word(top, poly_slots[c]) + (((height - 1 - ty) * step[c]) >> 8));
            cur[c] = (uint32_t)end << 8;
        }
        by = height - 1;
    }
    if (ty < 0) {
        if (by <= 0)
            return;
        ty = 0;
    }
    for (int32_t r = by; r >= ty; r--)
        for (int c = 0; c < slots; c++) {
            table[c][r] = (int32_t)cur[c];
            cur[c] -= st[c];
        }
    for (int c = 0; c < slots; c++)
        poly_cur[c] = (int32_t)cur[c];
}

void poly_edge_affine(raster_vertex a, raster_vertex b)
{
    raster_vertex *top, *bottom;
    int32_t(*table)[poly_table_rows] = poly_edge_order(a, b, &top, &bottom);
    poly_edge_affine_clamped(*top, *bottom, table);
}

void poly_edge_affine_clamped(const raster_vertex &top, const raster_vertex &bottom,
                              int32_t (*table)[poly_table_rows])
{
    switch (poly_slot_count) {
    case 1:
        poly_edge_affine_slots<1>(top, bottom, table);
        break;
    case 2:
        poly_edge_affine_slots<2>(top, bottom, table);
        break;
    case 3:
        poly_edge_affine_slots<3>(top, bottom, table);
        break;
    case 4:
        poly_edge_affine_slots<4>(top, bottom, table);
        break;
    case 5:
        poly_edge_affine_slots<5>(top, bottom, table);
        break;
    default:
        poly_edge_affine_slots<0>(top, bottom, table);
        break;
    }
}

// Interpolates in reciprocal depth: slot 0 is x, the last slot the depth word (stored back as
// depth / 256), the slots between hold their word x 256 corrected for perspective.
void poly_edge_persp(raster_vertex a, raster_vertex b)
{
    raster_vertex *top, *bottom;
    int32_t(*table)[poly_table_rows] = poly_edge_order(a, b, &top, &bottom);
    int32_t ty = top->y >> 8, by = bottom->y >> 8;
    int32_t dy = by - ty;
    if (dy == 0 || top->depth <= 0 || bottom->depth <= 0)
        return;

    int64_t xstep = (((int64_t)bottom->x - top->x) * 256) / dy;
    int64_t x = (int64_t)bottom->x * 256;   // 16.16
    poly_step[0] = (int32_t)xstep;
    poly_fcur[7] = 16777216.0 / bottom->depth;
    poly_fstep[7] = (16777216.0 / bottom->depth - 16777216.0 / top->depth) / dy;
    int last = poly_slot_count - 1;
    for (int c = 1; c < last; c++) {
        int32_t s = poly_slots[c];
        poly_fcur[c] = 65536.0 * poly_word(*bottom, s) / bottom->depth;
        poly_fstep[c] = (poly_fcur[c] - 65536.0 * poly_word(*top, s) / top->depth) / dy;
    }
    if (by > poly_height - 1) {
        if (ty > poly_height - 2)
            return;
        int32_t k = poly_height - 1 - by;
        x += k * xstep;
        for (int c = 1; c < last; c++)
            poly_fcur[c] += k * poly_fstep[c];
        poly_fcur[7] += k * poly_fstep[7];
        by = poly_height - 1;
    }
    if (ty < 0)
        ty = 0;
    poly_cur[0] = (int32_t)x;
    for (int32_t r = by; r >= ty; r--) {
        double w = poly_fcur[7];
        table[0][r] = poly_cur[0];
        table[last][r] = poly_dtoi(65536.0 / w);
        for (int c = 1; c < last; c++) {
            table[c][r] = poly_dtoi(poly_fcur[c] / w * 65536.0);
            poly_fcur[c] -= poly_fstep[c];
        }
        poly_cur[0] = poly_sub_wrap(poly_cur[0], poly_step[0]);
        poly_fcur[7] -= poly_fstep[7];
    }
}
