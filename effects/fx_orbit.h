// Orbit effect: chrome objects circling in front of a looping head animation that hides the
// far ones, with a framing overlay at the left edge and the bottom right corner.
#pragma once
#include <cstdint>

#include "engine3d/scene.h"

// Depth of every non-black background pixel, as the z-buffer keeps it (camera depth x 256).
constexpr uint32_t fx_orbit_bg_depth = 40000u << 8;
constexpr int32_t fx_orbit_copies = 10;   // chained copies of each of the three meshes

extern scene fx_orbit_scene;
extern uint32_t *fx_orbit_overlay;
extern texture *fx_orbit_textures[3];
// Set when the set-up completed; until then (or after a failed step) frames are black.
extern bool fx_orbit_ready;

void fx_orbit_init();
void fx_orbit_frame(uint32_t *frame, int32_t t);
void fx_orbit_free();

// The frame's steps, in the order the frame runs them.
void fx_orbit_background(uint32_t *frame, int32_t t);
void fx_orbit_prefill(const uint32_t *frame);
void fx_orbit_place(int32_t t);
void fx_orbit_lay_overlay(uint32_t *frame);
