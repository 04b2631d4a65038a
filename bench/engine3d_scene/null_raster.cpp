// Rasteriser interface that accepts polygons and draws nothing, so the benchmarks measure
// the engine's own work.
#include "engine3d/raster/poly.h"

void *poly_target = nullptr;
int32_t poly_width = 320;
int32_t poly_height = 240;
int32_t poly_bpp = 8;
texture *poly_tex1 = nullptr;
texture *poly_tex2 = nullptr;
uint32_t *poly_zbuffer = nullptr;

int32_t poly_draw_count = 0;

void poly_set_texture(texture *, int32_t)
{
}

int32_t poly_zbuffer_enable(int32_t)
{
    return 0;
}

int32_t poly_set_mode(raster_mode)
{
    return 0;
}

void poly_draw(int32_t n, const raster_vertex *)
{
    poly_draw_count += n;
}
