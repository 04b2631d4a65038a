// Recording rasteriser interface and a failing-on-demand allocator for the engine tests.
#pragma once
#include <cstdint>
#include <vector>

#include "engine3d/raster/poly.h"

// One poly_draw call with the state it was drawn in.
struct fake_polygon {
    int32_t mode;          // last poly_set_mode word
    texture *tex1;
    texture *tex2;
    std::vector<raster_vertex> verts;
};

extern std::vector<fake_polygon> fake_drawn;
extern std::vector<int32_t> fake_mode_calls;  // every poly_set_mode word, in order
extern int fake_zbuffer_enables;              // poly_zbuffer_enable calls with on != 0
extern int fake_zbuffer_disables;             // ... with on = 0

// Allocation number fake_alloc_fail_at (counted from 1 from fake_reset) fails; 0 never.
extern int fake_alloc_fail_at;
extern int fake_alloc_calls;
extern int fake_live_blocks;                  // allocated and not yet freed

// Clears the records and the failure plan; the z-buffer is left as it is.
void fake_reset();
