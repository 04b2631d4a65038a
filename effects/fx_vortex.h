// Vortex effect: a glowing tunnel looked up through distance and angle maps, a figure in front
// of it with a blended outline, and a second, denser swirl added twice.
#pragma once
#include <cstddef>
#include <cstdint>

#include "assets/asset.h"

// Distance and angle maps, 512 x 512 bytes around the cell (255.5, 255.5); only cells within
// a distance of 255 are written.
extern uint8_t *fx_vortex_dist;
extern uint8_t *fx_vortex_angle;
// Intensity texture, 512 rows of 256 bytes: row d + offset, column by angle.
extern uint8_t *fx_vortex_texture;
// pic_vortex as 0x00RRGGBB with a flag in the top byte: 0x0F a figure pixel (index not 0),
// 0xFF an outline pixel (a figure pixel with a neighbour of index 0).
extern uint32_t *fx_vortex_picture;
extern uint8_t fx_vortex_wave[256];  // texture column for each angle, rebuilt every frame
extern uint32_t fx_vortex_ramp[256]; // black through red to almost white
// The figure (pic_vortex) and where the set-up takes its buffers from (malloc): tests put in
// their own.
extern const asset_ref *fx_vortex_source;
extern void *(*fx_vortex_alloc)(size_t bytes);

void fx_vortex_init();
// Frame at time t (a quarter of the tick count); the returned frame32 is rewritten whole by
// each call. After a failed set-up it is a black frame.
uint32_t *fx_vortex_frame(double t);
void fx_vortex_free();
