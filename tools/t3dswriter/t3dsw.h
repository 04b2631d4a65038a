// Writer of the 3DS chunk subset that the engine reads: meshes with mapping coordinates,
// light and camera objects, a material, and the keyframer with a camera path.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

using t3dsw_bytes = std::vector<uint8_t>;

// One triangle mesh. Corners index the vertices; triangles wind counter-clockwise seen
// from outside. uv is null or holds nverts pairs (1.0 = the texture's width).
struct t3dsw_mesh {
    const char *name;
    int32_t nverts;
    const float *verts;        // nverts x (x, y, z), in file units (a tenth of world units)
    int32_t nfaces;
    const uint16_t *faces;     // nfaces x (a, b, c)
    uint16_t face_flags;       // written with every face; the reader drops it
    const float *uv;
};

// A key of a position track (x, y, z), a roll track (v[0] in radians) or a rotation track
// (angle in radians, then the axis).
struct t3dsw_key {
    uint32_t frame;
    float v[4];
};

// The keyframer's camera path: position and roll keys of the camera node, position keys
// of its target node.
struct t3dsw_path {
    const char *name;
    const t3dsw_key *pos;
    int32_t pos_count;
    const t3dsw_key *roll;
    int32_t roll_count;
    const t3dsw_key *target;
    int32_t target_count;
};

void t3dsw_u16(t3dsw_bytes &out, uint16_t v);
void t3dsw_u32(t3dsw_bytes &out, uint32_t v);
void t3dsw_f32(t3dsw_bytes &out, float v);
void t3dsw_name(t3dsw_bytes &out, const char *name);

// Opens a chunk (its length written by t3dsw_close) and gives its start.
size_t t3dsw_open(t3dsw_bytes &out, uint16_t id);
void t3dsw_close(t3dsw_bytes &out, size_t start);

// Editor objects (children of an open 0x3D3D chunk).
void t3dsw_mesh_object(t3dsw_bytes &out, const t3dsw_mesh &m);
void t3dsw_light_object(t3dsw_bytes &out, const char *name, float x, float y, float z);
void t3dsw_camera_object(t3dsw_bytes &out, const char *name, const float pos[3],
                         const float target[3], float bank, float lens);
void t3dsw_material(t3dsw_bytes &out, const char *name, uint8_t r, uint8_t g, uint8_t b);

// The keyframer (child of the main chunk): header, frame range, current frame, a node for
// each of the meshes (placed where the editor put them) and, when a path is given, its
// camera and target nodes.
void t3dsw_keyframer(t3dsw_bytes &out, uint32_t first, uint32_t last, const t3dsw_path *path,
                     const t3dsw_mesh *meshes, int32_t count);

// A whole file: version, editor with mesh version, master scale and the meshes in order,
// then a keyframer with the path (or a minimal one).
t3dsw_bytes t3dsw_file(const t3dsw_mesh *meshes, int32_t count, const t3dsw_path *path,
                       uint32_t first, uint32_t last);

// The same with further editor children (materials, lights, cameras written with the calls
// above) before and after the meshes.
t3dsw_bytes t3dsw_file_with(const t3dsw_mesh *meshes, int32_t count, const t3dsw_path *path,
                            uint32_t first, uint32_t last, const t3dsw_bytes &before,
                            const t3dsw_bytes &after);

// The float that the reader's trunc(f x 10) turns into the world value n, in single and
// double precision alike: (|n| + 0.5) / 10 with n's sign.
float t3dsw_world(int32_t n);
