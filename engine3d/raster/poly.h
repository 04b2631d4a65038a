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

int32_t poly_set_screen(int32_t width, int32_t height, int32_t bits);
void poly_set_texture(texture *tex, int32_t slot);
int32_t poly_zbuffer_enable(int32_t on);
int32_t poly_set_mode(raster_mode mode);
void poly_draw(int32_t n, const raster_vertex *v);
