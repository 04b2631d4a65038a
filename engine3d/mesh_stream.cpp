// Compact mesh streams, in memory and as files.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine3d/mesh_file.h"

static int16_t obj_stream_word(const uint8_t *stream, int32_t i)
{
    int16_t w;
    std::memcpy(&w, stream + 2 * i, sizeof w);
    return w;
}

object3d *obj_from_stream(const uint8_t *stream, object3d *o, int32_t has_uv)
{
    int32_t nv = obj_stream_word(stream, 0);
    int32_t nf = obj_stream_word(stream, 1);
    if (nf > obj_max_faces)
        return nullptr;
    object3d *made = o ? nullptr : obj_alloc(nv, nf, has_uv);
    if (!o && !made)
        return nullptr;
    if (made)
        o = made;
    const int32_t verts_at = 2, faces_at = 2 + 3 * nv;
    for (int32_t i = 0; i < 3 * nv; i++)
        o->verts[i] = obj_stream_word(stream, verts_at + i);
    // A corner outside the mesh (negative ones included) is refused: the engine indexes
    // the vertex arrays with it.
    for (int32_t i = 0; i < nf; i++)
        for (int k = 0; k < 3; k++) {
            int32_t c = obj_stream_word(stream, faces_at + 3 * i + k);
            if (c < 0 || c >= nv) {
                obj_free(made);
                return nullptr;
            }
            o->faces[4 * i + k] = c;
        }
    for (int32_t i = 0; i < nf; i++)
        o->faces[4 * i + 3] = -1;
    // Mapping bytes are whole texels: x 256 gives 8.8.
    const uint8_t *map = stream + 2 * (faces_at + 3 * nf);
    for (int32_t i = 0; has_uv && i < 2 * nv; i++)
        o->uv[i] = map[i] * 256;
    obj_finish(o);
    return o;
}

// The file's bytes with its words turned from little-endian into native order; null when
// memory runs out or the file is shorter than size.
static uint8_t *obj_stream_read(FILE *f, long size, int32_t words)
{
    uint8_t *buf = (uint8_t *)std::malloc((size_t)size);
    if (!buf)
        return nullptr;
    if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(buf, 1, (size_t)size, f) != (size_t)size) {
        std::free(buf);
        return nullptr;
    }
    for (int32_t i = 0; i < words; i++) {
        int16_t w = (int16_t)(buf[2 * i] | buf[2 * i + 1] << 8);
        std::memcpy(buf + 2 * i, &w, sizeof w);
    }
    return buf;
}

object3d *obj_load_stream_file(const char *path)
{
    FILE *f = std::fopen(path, "rb");
    if (!f)
        return nullptr;
    uint8_t head[mesh_stream_head] = {};
    long size = -1;
    if (std::fread(head, 1, sizeof head, f) == sizeof head && std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    // Counts are signed 16-bit; a negative one is no mesh stream.
    int32_t nv = (int16_t)(head[0] | head[1] << 8);
    int32_t nf = (int16_t)(head[2] | head[3] << 8);
    long base = mesh_stream_head + 6L * (nv + nf);
    int32_t has_uv = size == base + 2L * nv && size != base;
    object3d *o = nullptr;
    if (size >= 0 && nv >= 0 && nf >= 0 && (size == base || has_uv))
        o = obj_alloc(nv, nf, has_uv);
    uint8_t *buf = o ? obj_stream_read(f, size, (int32_t)(base / 2)) : nullptr;
    std::fclose(f);
    if (!buf) {
        obj_free(o);
        return nullptr;
    }
    object3d *r = obj_from_stream(buf, o, has_uv);
    std::free(buf);
    if (!r)
        obj_free(o);
    return r;
}
