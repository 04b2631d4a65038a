// The byte source under the 3DS readers: an image in memory or an open file, one reading
// core for both.
#pragma once
#include <cstdint>
#include <cstdio>

#include "engine3d/t3ds.h"

// Conversions into world units, 8.8 texels (1.0 is 227 texels) and 1024 units a turn (the
// stored value is radians: x 512 / pi).
constexpr double t3ds_world_scale = 10.0;
constexpr double t3ds_uv_scale = 256.0 * 227.0;
constexpr double t3ds_roll_scale = 512.0 * 0.3183098861837907;

struct t3ds_source;

// Reading operations of one kind of source. read returns the bytes it could read; positions
// are absolute byte offsets from the start of the image or file.
struct t3ds_io {
    uint32_t (*read)(const t3ds_source *src, uint8_t *buf, uint32_t n);
    uint64_t (*tell)(const t3ds_source *src);
    void (*seek)(const t3ds_source *src, uint64_t pos);
    void (*skip)(const t3ds_source *src, uint32_t n);
};

struct t3ds_source {
    const t3ds_io *io;
    const asset_ref *image; // memory: the cursor is t3ds_cursor
    FILE *file;             // file: the cursor is the file position
};

// The two kinds; t3ds_sources[t3ds_kind_memory] reads images, [t3ds_kind_file] open files.
constexpr int t3ds_kind_memory = 0;
constexpr int t3ds_kind_file = 1;
extern const t3ds_io t3ds_sources[2];

// Little-endian reads; a short read sets t3ds_malformed and gives 0.
uint16_t t3ds_u16(const t3ds_source *src);
uint32_t t3ds_u32(const t3ds_source *src);
float t3ds_f32(const t3ds_source *src);

uint32_t t3ds_find(const t3ds_source *src, uint16_t id, uint32_t range);
uint32_t t3ds_main(const t3ds_source *src);
// Reads the name at most limit bytes long (NUL included); 1 when its NUL lay within them.
int32_t t3ds_name(const t3ds_source *src, char *out, uint64_t limit);
int32_t *t3ds_track(const t3ds_source *src, int32_t *count, int32_t kind, uint32_t range);

int32_t t3ds_meshes(const t3ds_source *src, scene *s);
int32_t t3ds_camera_track(const t3ds_source *src, kf_camera_track *track);
int32_t t3ds_scene_camera(const t3ds_source *src, int32_t n, scene *s);

// Bytes from the source's position to end, 0 when the position is past it.
uint64_t t3ds_left(const t3ds_source *src, uint64_t end);
