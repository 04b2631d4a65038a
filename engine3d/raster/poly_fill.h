// Span fillers for 8-bit and 32-bit targets, the filler table and the bump-map buffers.
#pragma once
#include <cstdint>

#include "engine3d/raster/poly_edge.h"

void poly_fill_flat8(const raster_vertex *v);
void poly_fill_gouraud8(const raster_vertex *v);
void poly_fill_tex8(const raster_vertex *v);
void poly_fill_tex8_z(const raster_vertex *v);
void poly_fill_ptex8(const raster_vertex *v);
void poly_fill_ptex8_z(const raster_vertex *v);
void poly_fill_tex8_shade(const raster_vertex *v);
void poly_fill_tex8_env(const raster_vertex *v);
void poly_fill_tex8_env_key(const raster_vertex *v);
void poly_fill_bump8(const raster_vertex *v);

void poly_fill_tex32(const raster_vertex *v);
void poly_fill_tex32_z(const raster_vertex *v);
void poly_fill_ptex32(const raster_vertex *v);

// One row of the filler table: the mode word and the filler with its poly_set_mode result
// for targets of 8 bits or less and for deeper targets.
struct poly_filler_entry {
    raster_mode mode;
    poly_filler fill8;
    int32_t result8;
    poly_filler fill32;
    int32_t result32;
};

constexpr int poly_filler_count = 14;
extern const poly_filler_entry poly_filler_table[poly_filler_count];
extern const poly_filler_entry poly_filler_fallback;

// Masks of raster_vertex words (bit k = word k) that each raster_mode bit interpolates.
extern const int32_t poly_interp_masks[8];

// Bump pre-pass output, one entry per target pixel, and the light table of the composition:
// 32,768 zero bytes, a 256x256 environment map, 32,768 zero bytes.
constexpr int poly_bump_pixels = poly_max_width * poly_max_height;
constexpr int poly_bump_table_size = 131072;
extern uint8_t poly_bump_colour[poly_bump_pixels];
extern uint8_t poly_bump_height[poly_bump_pixels];
extern uint16_t poly_bump_env[poly_bump_pixels];
extern uint8_t poly_bump_table[poly_bump_table_size];

void poly_bump_compose();
