// 3DS readers over files; the file position is the cursor, every file closed on return.
#include "engine3d/t3ds_source.h"

// Carries no image; reads go through the file entry of t3ds_sources, and the file's current
// position serves as the cursor, so each twin below starts wherever the caller left the file.
static t3ds_source t3ds_file_source(FILE *f)
{
    return t3ds_source{&t3ds_sources[t3ds_kind_file], nullptr, f};
}

// Opens the file and runs one loader over it; 1 when it cannot be opened.
template <typename Load>
static int32_t t3ds_with_file(const char *path, Load load)
{
    FILE *f = std::fopen(path, "rb");
    if (!f)
        return 1;
    // The flag is cleared only once the open has worked, and fopen puts the position at the start,
    // so the loader meets the main chunk first.
    t3ds_malformed = 0;
    t3ds_source src = t3ds_file_source(f);
    int32_t r = load(&src);
    // Closed whatever the loader returned; key arrays it kept stay with the track record.
    std::fclose(f);
    return r;
}

int32_t t3ds_load_meshes_file(const char *path, scene *s)
{
    if (!s)
        return 1;
    return t3ds_with_file(path, [s](const t3ds_source *src) { return t3ds_meshes(src, s); });
}

int32_t t3ds_load_camera_track_file(const char *path, const char *, kf_camera_track *track)
{
    if (!track)
        return 1;
    return t3ds_with_file(path,
                          [track](const t3ds_source *src) { return t3ds_camera_track(src, track); });
}

int32_t t3ds_load_scene_camera_file(const char *path, int32_t n, scene *s)
{
    if (n < 1)
        return 1;
    return t3ds_with_file(path,
                          [n, s](const t3ds_source *src) { return t3ds_scene_camera(src, n, s); });
}

int32_t *t3ds_read_track_file(FILE *f, int32_t *count, int32_t kind, uint32_t range)
{
    t3ds_source src = t3ds_file_source(f);
    return t3ds_track(&src, count, kind, range);
}

// These twins leave t3ds_malformed as it was, so a flag still set from an earlier read makes
// t3ds_find and t3ds_main return 0 at once.
uint32_t t3ds_find_chunk_file(FILE *f, uint16_t id, uint32_t range)
{
    t3ds_source src = t3ds_file_source(f);
    return t3ds_find(&src, id, range);
}

uint32_t t3ds_main_chunk_file(FILE *f)
{
    t3ds_source src = t3ds_file_source(f);
    return t3ds_main(&src);
}

void t3ds_read_name_file(FILE *f, char *out)
{
    t3ds_source src = t3ds_file_source(f);
    // No length limit: reads to the NUL or the end of the file; out gets the first 9 bytes and no
    // terminator when the name is 9 or more long.
    t3ds_name(&src, out, UINT64_MAX);
}
