// The two byte sources of the 3DS readers: an image in memory and an open file.
#include <cstring>

#include "engine3d/t3ds_source.h"

// Memory: reads stop at the end of the image; the cursor never passes UINT32_MAX.
static uint32_t t3ds_mem_read(const t3ds_source *src, uint8_t *buf, uint32_t n)
{
    uint32_t size = src->image->size;
    uint32_t avail = t3ds_cursor < size ? size - t3ds_cursor : 0;
    uint32_t got = n < avail ? n : avail;
    if (got)
        std::memcpy(buf, src->image->data + t3ds_cursor, got);
    t3ds_cursor += got;
    return got;
}

static uint64_t t3ds_mem_tell(const t3ds_source *)
{
    return t3ds_cursor;
}

static void t3ds_mem_seek(const t3ds_source *, uint64_t pos)
{
    t3ds_cursor = pos > UINT32_MAX ? UINT32_MAX : (uint32_t)pos;
}

static void t3ds_mem_skip(const t3ds_source *src, uint32_t n)
{
    t3ds_mem_seek(src, (uint64_t)t3ds_cursor + n);
}

static uint32_t t3ds_file_read(const t3ds_source *src, uint8_t *buf, uint32_t n)
{
    return (uint32_t)std::fread(buf, 1, n, src->file);
}

static uint64_t t3ds_file_tell(const t3ds_source *src)
{
    long at = std::ftell(src->file);
    return at < 0 ? 0 : (uint64_t)at;
}

// A failed seek leaves the position where it was; the reads after it then see the wrong
// bytes or the end of the file, which the readers refuse like any malformed content.
static void t3ds_file_seek(const t3ds_source *src, uint64_t pos)
{
    if (std::fseek(src->file, (long)pos, SEEK_SET) != 0)
        t3ds_malformed = 1;
}

static void t3ds_file_skip(const t3ds_source *src, uint32_t n)
{
    if (std::fseek(src->file, (long)n, SEEK_CUR) != 0)
        t3ds_malformed = 1;
}

// Indexed by t3ds_kind_memory and t3ds_kind_file.
const t3ds_io t3ds_sources[2] = {
    {t3ds_mem_read, t3ds_mem_tell, t3ds_mem_seek, t3ds_mem_skip},
    {t3ds_file_read, t3ds_file_tell, t3ds_file_seek, t3ds_file_skip},
};
