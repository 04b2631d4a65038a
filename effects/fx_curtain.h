// Curtain effect: a frame animation played forwards and back above a wavy, swinging edge,
// with a still picture below it and a half-and-half blend row on the edge.
#pragma once
#include <cstddef>
#include <cstdint>

#include "assets/asset.h"

// Edge row of each screen column in the last frame, 0 to 240.
extern int32_t fx_curtain_edge[320];
// pic_curtain as a frame32, made by the set-up.
extern uint32_t *fx_curtain_picture;
// The animation played (anim_curtain), the picture below the edge (pic_curtain) and where
// the set-up takes its buffers from (malloc): tests put in their own.
extern const uint8_t *fx_curtain_anim;
extern const asset_ref *fx_curtain_source;
extern void *(*fx_curtain_alloc)(size_t bytes);

// 0, or -1 when an allocation or the picture decode fails (nothing is then kept).
int32_t fx_curtain_init();
// Frame n (one more every three ticks); the returned frame32 is rewritten whole by each call.
// After a failed set-up it is a black frame.
uint32_t *fx_curtain_frame(uint32_t n);
void fx_curtain_free();

// The steps of a frame: the edge of frame n into fx_curtain_edge, and the composition of the
// blend row and the picture below that edge over the decoded animation frame.
void fx_curtain_make_edge(int32_t n);
void fx_curtain_compose(uint32_t *out);
