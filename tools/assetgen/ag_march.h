// A small sphere-tracing renderer for the generated photographs: distance-field scenes with
// soft shadows and one bounce of reflection.
#pragma once
#include "tools/assetgen/ag_rgb.h"

struct ag_v3 {
    float x, y, z;
};

ag_v3 ag_v(float x, float y, float z);
ag_v3 operator+(ag_v3 a, ag_v3 b);
ag_v3 operator-(ag_v3 a, ag_v3 b);
ag_v3 operator*(ag_v3 a, float s);
float ag_dot(ag_v3 a, ag_v3 b);
float ag_len(ag_v3 a);
ag_v3 ag_norm(ag_v3 a);

// Distance to the nearest surface and that surface's material number.
struct ag_hit {
    float d;
    int mat;
};

// Distance helpers for building scenes.
float ag_sd_sphere(ag_v3 p, ag_v3 c, float r);
float ag_sd_ellipsoid(ag_v3 p, ag_v3 c, ag_v3 r);
float ag_sd_capsule(ag_v3 p, ag_v3 a, ag_v3 b, float r);
float ag_sd_torus(ag_v3 p, float big, float small); // ring in the x-y plane around the origin
float ag_smin(float a, float b, float k);            // smooth union
ag_hit ag_closer(ag_hit a, ag_hit b);

struct ag_scene {
    ag_hit (*sdf)(ag_v3 p);
    ag_col (*albedo)(int mat, ag_v3 p);
    ag_col (*sky)(ag_v3 dir);
    const float *reflect;  // per material, 0..1
    const float *specular; // per material
    ag_v3 light;           // direction towards the light
    float ambient;
};

// Renders w x h pixels looking from eye at target; fov is the vertical field of view in radians.
ag_rgb ag_render(const ag_scene &s, int w, int h, ag_v3 eye, ag_v3 target, float fov);
