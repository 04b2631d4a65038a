// A tiny 3DS chunk writer for the mesh stand-ins: objects, lights, cameras and key tracks.
#pragma once
#include <string>
#include <vector>

#include "tools/assetgen/ag_bytes.h"

struct ag_mesh {
    std::string name;
    std::vector<float> v;       // x, y, z per vertex, in 3DS units
    std::vector<uint16_t> f;    // a, b, c per face, counter-clockwise seen from outside
    std::vector<float> uv;      // u, v per vertex, or empty
};

// Chunk: u16 id, u32 length including the 6-byte header, then the content (little-endian).
void ag_3ds_chunk(ag_bytes &out, uint16_t id, const ag_bytes &content);
// Named object 0x4000 holding a triangle mesh 0x4100 (vertices, mapping, faces).
ag_bytes ag_3ds_object(const ag_mesh &m);
ag_bytes ag_3ds_light(const char *name, float x, float y, float z);
ag_bytes ag_3ds_camera(const char *name, const float pos[3], const float target[3], float lens);
// Keyframer header and frame range only.
ag_bytes ag_3ds_keyframer_minimal(uint32_t last_frame);
// Key track 0xB020 (3 floats a key) or 0xB024 (1 float a key), spline flags 0.
ag_bytes ag_3ds_track(uint16_t id, const std::vector<uint32_t> &frames, const std::vector<float> &values, int per_key);
// Main chunk with the version, the editor (the given children) and the keyframer.
ag_bytes ag_3ds_file(const ag_bytes &editor_children, const ag_bytes &keyframer_children);
