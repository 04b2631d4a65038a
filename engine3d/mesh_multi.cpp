// Multi-object mesh files: several named objects with optional mapping and normals.
#include <cstdio>
#include <cstring>

#include "engine3d/mesh_check.h"
#include "engine3d/mesh_file.h"

constexpr int32_t mesh_multi_name = 10;      // stored name bytes; the object keeps 9
constexpr uint16_t mesh_multi_mesh = 1;      // flags: at least one of 1 and 8 is set
constexpr uint16_t mesh_multi_mesh_alt = 8;
constexpr uint16_t mesh_multi_uv = 2;
constexpr uint16_t mesh_multi_normals = 4;

// Little-endian reads from a file; a short read sets *bad and gives 0.
static uint32_t scene_multi_le(FILE *f, int bytes, int32_t *bad)
{
    uint8_t b[4] = {};
    if (std::fread(b, 1, (size_t)bytes, f) != (size_t)bytes)
        *bad = 1;
    return (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
}

static int32_t scene_multi_u16(FILE *f, int32_t *bad)
{
    return (int32_t)scene_multi_le(f, 2, bad);
}

static int32_t scene_multi_i16(FILE *f, int32_t *bad)
{
    return (int16_t)scene_multi_le(f, 2, bad);
}

// Normals of their own for an object that will read them from the file.
static int32_t scene_multi_normals(object3d *o)
{
    size_t bytes = (size_t)o->nverts * 3 * sizeof(int32_t);
    o->normals = (int32_t *)scene_mem_alloc(bytes);
    o->rot_normals = (int32_t *)scene_mem_alloc(bytes);
    o->normal_shares = (int32_t *)scene_mem_alloc(sizeof(int32_t));
    if (o->normals && o->rot_normals && o->normal_shares) {
        *o->normal_shares = 0;
        return 0;
    }
    scene_mem_free(o->normals);
    scene_mem_free(o->rot_normals);
    scene_mem_free(o->normal_shares);
    o->normals = o->rot_normals = o->normal_shares = nullptr;
    return 1;
}

// Reads the object's arrays; 1 on a short file, a vertex too far out for the engine's
// arithmetic or a face corner outside the mesh. Reading stops at the first short read.
static int32_t scene_multi_fill(FILE *f, object3d *o, uint16_t flags)
{
    int32_t bad = 0;
    for (int32_t i = 0; i < 3 * o->nverts && !bad; i++)
        o->verts[i] = (int32_t)scene_multi_le(f, 4, &bad);
    if (!obj_verts_fit(o))
        return 1;
    // Mapping: all u values, then all v values, whole texels into 8.8.
    for (int32_t k = 0; o->uv && k < 2; k++)
        for (int32_t i = 0; i < o->nverts && !bad; i++)
            o->uv[2 * i + k] = scene_multi_i16(f, &bad) * 256;
    if (flags & mesh_multi_normals) {
        int32_t scale = scene_multi_u16(f, &bad);
        for (int32_t i = 0; i < 3 * o->nverts && !bad; i++) {
            int32_t v = scene_multi_i16(f, &bad);
            o->normals[i] = scale ? v * 126 / scale : 0;
        }
    }
    // A fourth corner equal to the third marks a triangle.
    for (int32_t i = 0; i < o->nfaces && !bad; i++) {
        int32_t *face = o->faces + 4 * i;
        for (int k = 0; k < 4; k++) {
            face[k] = scene_multi_u16(f, &bad);
            if (face[k] >= o->nverts)
                return 1;
        }
        if (face[3] == face[2])
            face[3] = -1;
    }
    return bad;
}

// One object at position index; 0 when it is in the scene, 1 on failure.
static int32_t scene_multi_object(FILE *f, int32_t index, scene *s)
{
    int32_t bad = 0;
    char name[mesh_multi_name];
    int32_t stored = scene_multi_u16(f, &bad);
    if (std::fread(name, 1, sizeof name, f) != sizeof name)
        bad = 1;
    uint16_t flags = (uint16_t)scene_multi_u16(f, &bad);
    int32_t nv = scene_multi_u16(f, &bad);
    int32_t nf = scene_multi_u16(f, &bad);
    if (bad || stored != index || !(flags & (mesh_multi_mesh | mesh_multi_mesh_alt)))
        return 1;
    object3d *o = obj_alloc(nv, nf, flags & mesh_multi_uv);
    if (!o)
        return 1;
    if (((flags & mesh_multi_normals) && scene_multi_normals(o)) || scene_add_object(s, o)) {
        obj_free(o);
        return 1;
    }
    if (scene_multi_fill(f, o, flags)) {
        scene_remove_object(s, o);
        obj_free(o);
        return 1;
    }
    // Recomputes the normals from the faces, replacing those read from the file.
    obj_finish(o);
    std::memcpy(o->name, name, mesh_multi_name - 1);
    return 0;
}

int32_t scene_load_multi_file(const char *path, scene *s)
{
    FILE *f = std::fopen(path, "rb");
    if (!f)
        return 1;
    int32_t bad = 0;
    int32_t count = scene_multi_u16(f, &bad);
    int32_t r = bad;
    for (int32_t i = 0; i < count && !r; i++)
        r = scene_multi_object(f, i, s);
    std::fclose(f);
    return r;
}
