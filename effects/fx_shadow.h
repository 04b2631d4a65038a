// Shadow effect: a caster swinging before a receiver under a light circling behind the
// camera, over the title picture, with shadows on the receiver and on the wall behind.
#pragma once
#include <cstdint>

#include "engine3d/scene.h"

constexpr uint8_t fx_shadow_lit = 0;         // shadow texel where the light falls
constexpr uint8_t fx_shadow_shaded = 128;    // shadow texel under the caster's silhouette
constexpr int32_t fx_shadow_guard = 65536;   // zeroed bytes before and after the texture

extern scene fx_shadow_scene;
extern scene fx_shadow_light_scene;
extern object3d *fx_shadow_light;
extern texture *fx_shadow_texture_block;
extern texture *fx_shadow_texture;
extern uint32_t *fx_shadow_background;
extern uint8_t *fx_shadow_render;
extern uint8_t *fx_shadow_wall;
// Set when the set-up completed; until then (or after a failed step) frames are black.
extern bool fx_shadow_ready;

void fx_shadow_init();
void fx_shadow_frame(uint32_t *frame, double t);
void fx_shadow_project(scene *view, object3d *object);
void fx_shadow_free();

// Receivers carry this tag in byte 0 of their name.
inline bool fx_shadow_is_receiver(const object3d *o)
{
    return o->name[0] == '$';
}
// The frame's first steps: the light's position and every object's motion at time t.
void fx_shadow_place(double t);
// The three passes, in the frame's order: silhouettes into the shadow texture (and the
// receivers' mapping), the wall shadow into fx_shadow_wall, the view into fx_shadow_render.
void fx_shadow_texture_pass();
void fx_shadow_wall_pass();
void fx_shadow_main_pass();
// The last step but one: the render over the background, darkened where the wall is shadowed.
void fx_shadow_compose(uint32_t *frame);
