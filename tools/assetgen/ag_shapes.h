// Mesh shapes of the 3DS stand-ins, each with exact vertex and face counts.
#pragma once
#include "tools/assetgen/ag_3ds.h"

// rings x segs vertices on a sphere of radius r (z up), quads between rings and each end
// ring closed by a zig-zag of segs - 2 triangles; poles adds a vertex at each end and closes
// the ends with fans instead. spike pushes every other vertex out by that factor.
ag_mesh ag_shape_sphere(const char *name, int rings, int segs, float r, bool poles, float spike, bool uv);
ag_mesh ag_shape_box(const char *name, float half);
ag_mesh ag_shape_torus(const char *name, int rings, int segs, float big, float small);
// Three open square tubes along x, y and z through the origin (24 vertices, 24 faces).
ag_mesh ag_shape_cell(const char *name, float half_len, float half_width);
