// Rasteriser internals shared by the edge walkers, the span fillers and poly_draw.
#pragma once
#include <cstdint>
#include <cstring>

#include "engine3d/raster/poly.h"

constexpr int poly_max_width = 640;
constexpr int poly_max_height = 480;
constexpr int poly_max_slots = 8;
constexpr int poly_table_rows = 640;

// Vertices are saturated to +-32,767 whole pixels (24.8) before anything is derived from them,
// so x << 8 and every row number fit 32-bit words whatever the caller hands in.
constexpr int32_t poly_coord_limit = 32767 * 256;

// Bounding box in whole pixels after clamping to the target; fillers read the rows only.
extern int32_t poly_ymin;
extern int32_t poly_ymax;
extern int32_t poly_xmin;
extern int32_t poly_xmax;

// Slot c of the edge tables carries raster_vertex word poly_slots[c], in increasing word order.
extern int32_t poly_slot_count;
extern int32_t poly_slots[poly_max_slots];

// Edge tables, slot-major: [slot][row]. x in 16.16, other words with 16 fraction bits,
// depth x 256 (perspective walker: depth / 256 in the last slot).
extern int32_t poly_edge_left[poly_max_slots][poly_table_rows];
extern int32_t poly_edge_right[poly_max_slots][poly_table_rows];

// Scratch shared by walkers and fillers; index 7 of the doubles holds the reciprocal depth.
extern int32_t poly_step[poly_max_slots];
extern int32_t poly_cur[poly_max_slots];
extern double poly_fstep[poly_max_slots];
extern double poly_fcur[poly_max_slots];

// The z-buffer's size when it was made; z fillers draw only into a target of that size.
extern int32_t poly_zbuffer_width;
extern int32_t poly_zbuffer_height;

using poly_walker = void (*)(raster_vertex a, raster_vertex b);
using poly_filler = void (*)(const raster_vertex *v);

extern poly_walker poly_edge_walker;
extern poly_filler poly_span_filler;

void poly_edge_affine(raster_vertex a, raster_vertex b);
void poly_edge_persp(raster_vertex a, raster_vertex b);
// poly_edge_affine for ends already clamped (poly_clamp_coord) and ordered: top has the
// smaller y; table is poly_edge_left for an edge running upward, else poly_edge_right.
void poly_edge_affine_clamped(const raster_vertex &top, const raster_vertex &bottom,
                              int32_t (*table)[poly_table_rows]);

inline int32_t poly_clamp_coord(int32_t c)
{
    if (c > poly_coord_limit)
        return poly_coord_limit;
    if (c < -poly_coord_limit)
        return -poly_coord_limit;
    return c;
}

// Word k of a corner in the order x, y, u, v, env_u, env_v, intensity, depth.
inline int32_t poly_word(const raster_vertex &v, int32_t word)
{
    int32_t w;
    std::memcpy(&w, (const char *)&v + word * sizeof(int32_t), sizeof w);
    return w;
}
static_assert(sizeof(raster_vertex) == 8 * sizeof(int32_t), "raster_vertex is eight packed words");

int32_t poly_dtoi(double d);
