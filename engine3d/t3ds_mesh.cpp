// 3DS meshes: every named object's triangle mesh becomes an object appended to a scene.
#include <cstring>

#include "engine3d/fix.h"
#include "engine3d/mesh_check.h"
#include "engine3d/t3ds_source.h"

// Where the three lists of one mesh chunk stand: content offset and length (0: absent).
struct t3ds_mesh_lists {
    uint64_t vert_at, face_at, map_at;
    uint32_t vert_len, face_len, map_len;
};

// Each list is found by its own search from the first child, so they may stand in any order.
static uint32_t t3ds_find_from(const t3ds_source *src, uint64_t kids, uint64_t end, uint16_t id,
                               uint64_t *at)
{
    src->io->seek(src, kids);
    uint32_t len = t3ds_find(src, id, (uint32_t)(end - kids));
    *at = src->io->tell(src);
    return len;
}

// Counts are signed 16-bit: 32,768 or more fails, as does a count beyond the list's bytes.
static int32_t t3ds_count(const t3ds_source *src, uint64_t at, uint32_t len, uint32_t item)
{
    uint32_t content = len - t3ds_header;
    if (content < 2)
        return -1;
    src->io->seek(src, at);
    int32_t n = (int16_t)t3ds_u16(src);
    if (n < 0 || 2 + (uint64_t)n * item > content)
        return -1;
    return n;
}

// Fills the object from the lists; 1 when a face names a vertex outside the mesh (a
// negative corner included, which the engine would index before the vertex array) or a
// vertex lies too far out for the engine's arithmetic.
static int32_t t3ds_fill(const t3ds_source *src, const t3ds_mesh_lists &l, object3d *o)
{
    src->io->seek(src, l.vert_at + 2);
    for (int32_t i = 0; i < 3 * o->nverts; i++)
        o->verts[i] = fix_trunc(t3ds_f32(src) * t3ds_world_scale);
    if (!obj_verts_fit(o))
        return 1;
    src->io->seek(src, l.face_at + 2);
    for (int32_t i = 0; i < o->nfaces; i++) {
        int32_t *f = o->faces + 4 * i;
        for (int k = 0; k < 3; k++) {
            f[k] = (int16_t)t3ds_u16(src);
            if (f[k] < 0 || f[k] >= o->nverts)
                return 1;
        }
        t3ds_u16(src);
        f[3] = -1;
    }
    if (o->uv) {
        src->io->seek(src, l.map_at + 2);
        for (int32_t i = 0; i < 2 * o->nverts; i++)
            o->uv[i] = fix_trunc(t3ds_f32(src) * t3ds_uv_scale);
    }
    return t3ds_malformed;
}

// One mesh chunk whose children start at kids and end at end; 0 when its object is in the
// scene, 1 on failure. A mesh without a vertex or a face list fails the load.
static int32_t t3ds_mesh(const t3ds_source *src, uint64_t kids, uint64_t end, const char *name,
                         scene *s)
{
    t3ds_mesh_lists l;
    l.vert_len = t3ds_find_from(src, kids, end, t3ds_id_vertices, &l.vert_at);
    l.face_len = t3ds_find_from(src, kids, end, t3ds_id_faces, &l.face_at);
    l.map_len = t3ds_find_from(src, kids, end, t3ds_id_mapping, &l.map_at);
    if (t3ds_malformed || !l.vert_len || !l.face_len)
        return 1;
    int32_t n = t3ds_count(src, l.vert_at, l.vert_len, 12);
    int32_t m = t3ds_count(src, l.face_at, l.face_len, 8);
    // The mapping list's own count is refused unless it is the vertex count.
    int32_t has_map = l.map_len != 0;
    if (n < 0 || m < 0 || (has_map && t3ds_count(src, l.map_at, l.map_len, 8) != n))
        return 1;

    object3d *o = obj_alloc(n, m, has_map);
    if (!o)
        return 1;
    if (scene_add_object(s, o)) {
        obj_free(o);
        return 1;
    }
    if (t3ds_fill(src, l, o)) {
        scene_remove_object(s, o);
        obj_free(o);
        return 1;
    }
    obj_finish(o);
    std::memcpy(o->name, name, t3ds_name_keep);
    return 0;
}

int32_t t3ds_meshes(const t3ds_source *src, scene *s)
{
    uint32_t main_len = t3ds_main(src);
    if (!main_len)
        return 1;
    uint32_t ed_len = t3ds_find(src, t3ds_id_editor, main_len - t3ds_header);
    if (!ed_len)
        return 1;
    uint64_t ed_end = src->io->tell(src) - t3ds_header + ed_len;
    for (;;) {
        uint32_t obj_len = t3ds_find(src, t3ds_id_object, (uint32_t)t3ds_left(src, ed_end));
        if (!obj_len)
            return t3ds_malformed;
        uint64_t obj_end = src->io->tell(src) - t3ds_header + obj_len;
        // Names are kept to 9 characters and a NUL; the NUL must lie within the object.
        char name[t3ds_name_keep + 1] = {};
        if (!t3ds_name(src, name, t3ds_left(src, obj_end)))
            return 1;
        name[t3ds_name_keep] = 0;
        uint32_t mesh_len = t3ds_find(src, t3ds_id_mesh, (uint32_t)t3ds_left(src, obj_end));
        if (t3ds_malformed)
            return 1;
        if (mesh_len) {
            uint64_t kids = src->io->tell(src);
            if (t3ds_mesh(src, kids, kids - t3ds_header + mesh_len, name, s))
                return 1;
        }
        src->io->seek(src, obj_end);
    }
}
