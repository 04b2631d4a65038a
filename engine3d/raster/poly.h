// Polygon rasteriser: render target, texture slots, z-buffer, mode and drawing.
#pragma once
#include <cstdint>

#include "engine3d/texture.h"

// One polygon corner, eight words in this order. x, y in 24.8; u, v, env_u, env_v and
// intensity in 8.8; depth in camera units (z-buffer modes) or camera units x 256 (perspective).
struct raster_vertex {
    int32_t x;
    int32_t y;
    int32_t u;
    int32_t v;
    int32_t env_u;
    int32_t env_v;
    int32_t intensity;
    int32_t depth;
};

// Bit flags 0 to 255: 1 flat, 2 Gouraud, 4 texture, 8 environment, 16 bump, 32 z-buffer,
// 64 perspective, 128 two-sided (read by the face list).
using raster_mode = int32_t;

extern void *poly_target;
extern int32_t poly_width;
extern int32_t poly_height;
extern int32_t poly_bpp;
extern texture *poly_tex1;
extern texture *poly_tex2;
extern uint32_t *poly_zbuffer;

// Target size and depth: 0, or 1 (nothing changed) unless 1 <= width <= 640, 1 <= height <= 480
// and bits >= 8. Bits of 8 or less draw bytes, more draw 32-bit words.
int32_t poly_set_screen(int32_t width, int32_t height, int32_t bits);
// Slot 1 or 2; other slots are ignored.
void poly_set_texture(texture *tex, int32_t slot);
// on != 0: makes a zeroed z-buffer of the current target size (1 if one exists or no memory);
// on = 0: frees it. The z-buffer fillers draw only while it matches the target size.
int32_t poly_zbuffer_enable(int32_t on);
// Installs walker, filler and slot list; 1 when the mode has no filler of its own at the
// current depth (the affine texture filler stands in). Call again after a depth change.
int32_t poly_set_mode(raster_mode mode);
// Draws a convex polygon wound clockwise on the target, n >= 1 corners.
void poly_draw(int32_t n, const raster_vertex *v);
