// Bounce effect: a textured ball dropping in ever lower hops onto a floor, then a second mesh
// hopping above it, over two background pictures; the render covers the upper 155 rows only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "assets/asset.h"
#include "engine3d/scene.h"

extern scene fx_bounce_scene;
extern object3d *fx_bounce_ball;
extern texture *fx_bounce_front;
extern texture *fx_bounce_back;
extern texture *fx_bounce_env;
extern uint8_t fx_bounce_palette[768];
extern uint32_t *fx_bounce_bg1;
extern uint32_t *fx_bounce_bg2;
extern uint8_t *fx_bounce_render;
extern uint32_t *fx_bounce_colour;

// Where the set-up reads the two meshes and how it allocates its own buffers: the built-in
// assets and malloc unless a test puts something else here.
extern const asset_ref *fx_bounce_ball_file;
extern const asset_ref *fx_bounce_hopper_file;
extern void *(*fx_bounce_alloc)(size_t bytes);

// The ball's height at tick t: decaying hops of 155 ticks, at rest (420) from tick 539 on.
int32_t fx_bounce_height(int32_t t);

// 0 on success, -1 when a load, the normals or an allocation fails; the frame then draws black.
int32_t fx_bounce_init();
// One complete picture into frame; t counts ticks since the effect's first part began.
void fx_bounce_frame(uint32_t *frame, int32_t t);
void fx_bounce_free();
