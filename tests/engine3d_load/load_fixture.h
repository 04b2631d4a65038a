// Shared helpers of the loader tests: temporary files, small 3DS files from our writer, and
// the two ways (memory, file) of running each 3DS loader.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine3d/kf_camera.h"
#include "engine3d/scene.h"
#include "tools/t3dswriter/t3dsw.h"

// A path in a fresh per-process temporary folder; the folder goes when the program ends.
std::string load_temp_path(const char *name);
void load_write_file(const std::string &path, const std::vector<uint8_t> &bytes);

// The loaders of one source kind, taking the file's bytes.
struct load_route {
    const char *name;
    int32_t (*meshes)(const t3dsw_bytes &bytes, scene *s);
    int32_t (*track)(const t3dsw_bytes &bytes, kf_camera_track *track);
};
// Memory (t3ds_load_meshes, t3ds_load_camera_track) and file (the _file twins).
extern const load_route load_routes[2];

// Two meshes: "PyramidTen" (10 characters; 4 vertices, 4 faces with flags 7, mapping) and
// "Tri" (3 vertices, 1 face, no mapping), with a light and a camera object between them.
t3dsw_bytes load_sample_file();
// A file with the sample meshes and a camera path of 3 position keys at frames 0, 10, 20,
// 2 roll keys and 3 target keys, frame range 0 to 20.
t3dsw_bytes load_path_file();

// Scene made with scene_init whose objects and anchor go at the end of the test.
struct load_scene {
    scene s;
    load_scene();
    ~load_scene();
    std::vector<object3d *> objects();
};

// Frees the track's key arrays.
void load_free_track(kf_camera_track *t);

// Offset of the chunk with this id (the nth of them, from 0) in a 3DS file made by our
// writer, found by walking every chunk header; SIZE_MAX when there is none.
size_t load_chunk_at(const t3dsw_bytes &bytes, uint16_t id, int nth = 0);
void load_put_u16(t3dsw_bytes &bytes, size_t at, uint16_t v);
void load_put_u32(t3dsw_bytes &bytes, size_t at, uint32_t v);
