// Mesh shapes of the 3DS files, each with exact vertex and face counts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/ag_bytes.h"
#include "tools/t3dswriter/t3dsw.h"

struct ag_mesh {
    std::string name;
    std::vector<float> v;       // x, y, z per vertex, in 3DS units
    std::vector<uint16_t> f;    // a, b, c per face, counter-clockwise seen from outside
    std::vector<float> uv;      // u, v per vertex, or empty
};

// The writer's view of a mesh (valid while the mesh lives).
t3dsw_mesh ag_mesh_view(const ag_mesh &m);
// A 3DS file of these meshes, in order, with a minimal keyframer.
ag_bytes ag_mesh_file(const std::vector<ag_mesh> &meshes);

// rings x segs vertices on a sphere of radius r (z up), quads between rings and each end
// ring closed by a zig-zag of segs - 2 triangles; poles adds a vertex at each end and closes
// the ends with fans instead. spike pushes every other vertex out by that factor.
ag_mesh ag_shape_sphere(const char *name, int rings, int segs, float r, bool poles, float spike, bool uv);
ag_mesh ag_shape_box(const char *name, float half);
ag_mesh ag_shape_torus(const char *name, int rings, int segs, float big, float small);
// Three open square tubes along x, y and z through the origin (24 vertices, 24 faces).
ag_mesh ag_shape_cell(const char *name, float half_len, float half_width);
