// 3DS readers over an image in memory; the cursor is t3ds_cursor.
#include "engine3d/t3ds_source.h"

static t3ds_source t3ds_mem_source(const asset_ref &image)
{
    // All memory sources share the one global t3ds_cursor rather than a position of their own.
    return t3ds_source{&t3ds_sources[t3ds_kind_memory], &image, nullptr};
}

// Starts a load: cursor at 0, no fault seen yet.
static t3ds_source t3ds_mem_start(const asset_ref &image)
{
    // Only the two loaders reset these; the helper twins below read from wherever t3ds_cursor
    // stands and keep any fault flag already set.
    t3ds_cursor = 0;
    t3ds_malformed = 0;
    return t3ds_mem_source(image);
}

int32_t t3ds_load_meshes(const asset_ref &image, scene *s)
{
    // A null image or target fails before the cursor or the flag is touched.
    if (!image.data || !s)
        return 1;
    t3ds_source src = t3ds_mem_start(image);
    return t3ds_meshes(&src, s);
}

int32_t t3ds_load_camera_track(const asset_ref &image, const char *, kf_camera_track *track)
{
    if (!image.data || !track)
        return 1;
    t3ds_source src = t3ds_mem_start(image);
    return t3ds_camera_track(&src, track);
}

int32_t *t3ds_read_track(const asset_ref &image, int32_t *count, int32_t kind, uint32_t range)
{
    // t3ds_track seeks back to its entry, so the cursor ends where it started, found or not.
    t3ds_source src = t3ds_mem_source(image);
    return t3ds_track(&src, count, kind, range);
}

uint32_t t3ds_find_chunk(const asset_ref &image, uint16_t id, uint32_t range)
{
    t3ds_source src = t3ds_mem_source(image);
    return t3ds_find(&src, id, range);
}

uint32_t t3ds_main_chunk(const asset_ref &image)
{
    t3ds_source src = t3ds_mem_source(image);
    return t3ds_main(&src);
}

void t3ds_read_name(const asset_ref &image, char *out)
{
    t3ds_source src = t3ds_mem_source(image);
    t3ds_name(&src, out, UINT64_MAX);
}
