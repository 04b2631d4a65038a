// Mesh and picture file loaders: the compact mesh stream, the multi-object mesh file, the
// dispatcher over every mesh format, and textures from IFF picture files.
#pragma once
#include <cstdint>

#include "engine3d/scene.h"
#include "engine3d/texture.h"

// Mesh stream: i16 nverts, i16 nfaces, nverts x (i16 x, y, z), nfaces x (i16 a, b, c), then
// optionally nverts x (u8 u, u8 v). Files are little-endian; the in-memory form handed to
// obj_from_stream holds native 16-bit words followed by the mapping bytes.
constexpr int32_t mesh_stream_head = 4;

// Fills the object (made here when null is given; a given one must be allocated for the
// stream's counts) and completes it. Null when the stream has more than 30,000 faces or a
// face names a vertex outside the mesh; an object made here is then freed again.
object3d *obj_from_stream(const uint8_t *stream, object3d *o, int32_t has_uv);
// A mesh stream file whose size is exactly that of its counts, with or without mapping.
object3d *obj_load_stream_file(const char *path);
// Tries a mesh stream, then 3DS, then the multi-object file. 0 on success, 1 on failure.
int32_t scene_load_file(const char *path, scene *s);
// Every object of a multi-object mesh file; objects added before a failure stay.
int32_t scene_load_multi_file(const char *path, scene *s);
// An 8-bit texture sampled from an IFF picture file, its palette into palette; null on
// failure with nothing kept allocated.
texture *tex_from_iff_file(const char *path, uint8_t *palette);
