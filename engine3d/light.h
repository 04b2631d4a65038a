// The point light and vertex normals: light globals, intensities and normal generation.
#pragma once
#include <cstdint>

#include "engine3d/scene.h"

constexpr int32_t light_normal_length = 30976;  // length of a face normal before averaging
constexpr int32_t light_max_adjacent = 15;      // faces recorded per vertex for its normal

extern int32_t light_pos[3];
extern int32_t light_base;   // 8.8 lowest intensity
extern int32_t light_max;    // 8.8 highest intensity
extern int32_t light_range;  // 8.8 intensity added for a cosine of 1

void light_set_pos(int32_t x, int32_t y, int32_t z);
void light_set_range(int32_t base, int32_t range);
int32_t light_intensity(const object3d *o, int32_t k);
int32_t obj_make_normals(object3d *o);
