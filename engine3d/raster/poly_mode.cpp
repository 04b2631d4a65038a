// Mode selection: edge walker, span filler and interpolant slot list for a raster_mode.
#include "engine3d/raster/poly_fill.h"

int32_t poly_ymin;
int32_t poly_ymax;
int32_t poly_xmin;
int32_t poly_xmax;
int32_t poly_slot_count;
int32_t poly_slots[poly_max_slots];
poly_walker poly_edge_walker;
poly_filler poly_span_filler;

// Indexed by raster_mode bit: 1 flat, 2 Gouraud, 4 texture, 8 environment, 16 bump,
// 32 z-buffer, 64 perspective, 128 two-sided (nothing to interpolate).
const int32_t poly_interp_masks[8] = {0x01, 0x41, 0x0D, 0x31, 0x3D, 0x80, 0x80, 0x00};

// Selected by the whole mode word, then by poly_bpp: 8 or less takes fill8, deeper fill32.
// A result of 1 tells the caller that the mode has no filler of its own at that depth.
// Modes 8, 40, 72 and 104 carry the environment pair in the u, v slots and share the
// texture fillers of 4, 36, 68 and 100.
const poly_filler_entry poly_filler_table[poly_filler_count] = {
    {1, poly_fill_flat8, 0, poly_fill_tex32, 1},
    {2, poly_fill_gouraud8, 0, poly_fill_tex32, 1},
    {4, poly_fill_tex8, 0, poly_fill_tex32, 0},
    {8, poly_fill_tex8, 0, poly_fill_tex32, 0},
    {6, poly_fill_tex8_shade, 0, poly_fill_tex32, 1},
    {12, poly_fill_tex8_env, 0, poly_fill_tex32, 1},
    {16, poly_fill_bump8, 0, poly_fill_tex32, 1},
    {36, poly_fill_tex8_z, 0, poly_fill_tex32_z, 0},
    {40, poly_fill_tex8_z, 0, poly_fill_tex32_z, 0},
    {68, poly_fill_ptex8, 0, poly_fill_ptex32, 0},
    {72, poly_fill_ptex8, 0, poly_fill_ptex32, 0},
    {100, poly_fill_ptex8_z, 0, poly_fill_tex32, 1},
    {104, poly_fill_ptex8_z, 0, poly_fill_tex32, 1},
    {140, poly_fill_tex8_env_key, 0, poly_fill_tex32, 1},
};

// Every mode word missing from the table.
const poly_filler_entry poly_filler_fallback = {0, poly_fill_tex8, 1, poly_fill_tex32, 1};

int32_t poly_set_mode(raster_mode mode)
{
    poly_edge_walker = (mode & 64) ? poly_edge_persp : poly_edge_affine;

    const poly_filler_entry *e = &poly_filler_fallback;
    for (const poly_filler_entry &row : poly_filler_table)
        if (row.mode == mode)
            e = &row;
    int32_t result = poly_bpp > 8 ? e->result32 : e->result8;
    poly_span_filler = poly_bpp > 8 ? e->fill32 : e->fill8;

    int32_t words = 0;
    for (int b = 0; b < 7; b++)
        if (mode & (1 << b))
            words |= poly_interp_masks[b];
    poly_slot_count = 0;
    for (int k = 0; k < poly_max_slots; k++)
        if (words & (1 << k))
            poly_slots[poly_slot_count++] = k;
    return result;
}
