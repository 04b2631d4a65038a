// Camera transform, culling and projection of a scene's objects to 24.8 screen coordinates.
#pragma once
#include <cstdint>

#include "engine3d/scene.h"

constexpr int32_t scene_near = 10;                 // nearest depth projected as it is
constexpr int32_t scene_near_mark = 0x2000000;     // camera z given to vertices at or before it

// Raster modes whose drawing reads normals: flat, Gouraud, environment, bump.
constexpr int32_t scene_normal_modes = 27;

// a - b with 32-bit wrap-around, as the camera-relative offsets are formed.
inline int32_t vec_sub_wrap(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a - (uint32_t)b);
}

int32_t scene_cull(scene *s);
void scene_camera_matrix(const scene *s);
void scene_camera_transform(const scene *s, object3d *o);
void scene_transform_object(const scene *s, object3d *o);
void obj_rotate(object3d *o);
void vec_translate(int32_t n, int32_t *v, int32_t dx, int32_t dy, int32_t dz);
void vec_project(int32_t n, int32_t *cam, int32_t *scr, int32_t width, int32_t height, int32_t focal);
