// Shatter effect: a picture cut into 512 textured triangles fanned from the screen border to
// the centre, pulled into a lobed disc that turns and slides off to the left.
#pragma once
#include <cstdint>

#include "engine3d/raster/poly.h"

constexpr int fx_shatter_count = 512;

// Triangle j: border point j, border point j + 1 (511 wraps to 0), the screen centre; x, y in
// 24.8 and u, v in 8.8, whole pixels and texels. Built once by the set-up.
extern raster_vertex fx_shatter_triangles[fx_shatter_count][3];
// The triangle being drawn, moved from its table entry.
extern raster_vertex fx_shatter_work[3];
// 256 x 256 texels of 0x00RRGGBB: the picture squeezed to 256 columns, refilled every frame.
extern texture *fx_shatter_texture;
// Where the set-up takes its texture from (tex_alloc; tests put in one that fails).
extern texture *(*fx_shatter_tex_alloc)(int32_t bits);

// Builds the table and the texture and sets the rasteriser's target size, mode and texture
// slot 1, which must stay so while the effect draws.
void fx_shatter_init();
// Draws the picture's triangles at this time over frame; other pixels of frame keep their
// values. Draws nothing when the set-up could not get its texture.
void fx_shatter_frame(uint32_t *frame, const uint32_t *picture, int32_t time);
void fx_shatter_free();
