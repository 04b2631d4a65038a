// Reads a picture file whole and decodes it.
#include <cstdio>
#include <cstdlib>

#include "picture/iff.h"

// The open file's bytes in a fresh buffer, or null with iff_message set.
static uint8_t *iff_read_whole(FILE *f, uint32_t *size)
{
    if (std::fseek(f, 0, SEEK_END) != 0) {
        iff_message = "Disk error.";
        return nullptr;
    }
    long end = std::ftell(f);
    if (end < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        iff_message = "Disk error.";
        return nullptr;
    }
    // Pictures are addressed with 32-bit lengths; a larger file gets no buffer.
    uint8_t *buf = (uint64_t)end > UINT32_MAX ? nullptr : (uint8_t *)std::malloc(end ? end : 1);
    if (!buf) {
        iff_message = "Out of memory.";
        return nullptr;
    }
    if (std::fread(buf, 1, (size_t)end, f) != (size_t)end) {
        iff_message = "Disk error.";
        std::free(buf);
        return nullptr;
    }
    *size = (uint32_t)end;
    return buf;
}

uint8_t *iff_read_file(const char *path, uint32_t *size)
{
    FILE *f = std::fopen(path, "rb");
    if (!f) {
        iff_message = "File not found!";
        return nullptr;
    }
    uint8_t *buf = iff_read_whole(f, size);
    std::fclose(f);
    return buf;
}

int32_t iff_load_file(const char *path, uint8_t *dest, uint8_t *palette)
{
    uint32_t size = 0;
    uint8_t *buf = iff_read_file(path, &size);
    if (!buf)
        return 0;
    int32_t r = iff_decode(asset_ref{buf, size}, dest, palette);
    std::free(buf);
    return r ? -1 : 0;
}
