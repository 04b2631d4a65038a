// Render target, texture slots and z-buffer of the rasteriser, with its small shared helpers.
#include <cmath>
#include <cstdlib>

#include "engine3d/raster/poly_edge.h"

void *poly_target = nullptr;
int32_t poly_width = 320;
int32_t poly_height = 200;
int32_t poly_bpp = 8;
texture *poly_tex1 = nullptr;
texture *poly_tex2 = nullptr;
uint32_t *poly_zbuffer = nullptr;
int32_t poly_zbuffer_width = 0;
int32_t poly_zbuffer_height = 0;

int32_t poly_set_screen(int32_t width, int32_t height, int32_t bits)
{
    if (bits < 8 || width < 1 || height < 1 || width > poly_max_width || height > poly_max_height)
        return 1;
    poly_width = width;
    poly_height = height;
    poly_bpp = bits;
    return 0;
}

void poly_set_texture(texture *tex, int32_t slot)
{
    if (slot == 1)
        poly_tex1 = tex;
    else if (slot == 2)
        poly_tex2 = tex;
}

// The buffer keeps the size of the target at the time of the call; it is never resized.
int32_t poly_zbuffer_enable(int32_t on)
{
    if (!on) {
        free(poly_zbuffer);
        poly_zbuffer = nullptr;
        poly_zbuffer_width = 0;
        poly_zbuffer_height = 0;
        return 0;
    }
    if (poly_zbuffer)
        return 1;
    uint32_t *z = (uint32_t *)calloc((size_t)poly_width * (size_t)poly_height, sizeof(uint32_t));
    if (!z)
        return 1;
    poly_zbuffer = z;
    poly_zbuffer_width = poly_width;
    poly_zbuffer_height = poly_height;
    return 0;
}

// Truncates toward zero like a plain conversion, but saturates at the 32-bit limits (NaN gives 0)
// so that far extrapolations of a perspective segment stay defined.
int32_t poly_dtoi(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 2147483647.0)
        return INT32_MAX;
    if (d <= -2147483648.0)
        return INT32_MIN;
    return (int32_t)d;
}
