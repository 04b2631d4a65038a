// Mesh objects: allocation, completion after reading, copies sharing geometry, freeing.
#include <cmath>
#include <cstring>

#include "engine3d/fix.h"
#include "engine3d/light.h"
#include "engine3d/scene.h"

static int32_t *obj_array(int32_t n, int32_t words)
{
    return (int32_t *)scene_mem_alloc((size_t)n * (size_t)words * sizeof(int32_t));
}

static int32_t *obj_new_count()
{
    int32_t *count = (int32_t *)scene_mem_alloc(sizeof(int32_t));
    if (count)
        *count = 0;
    return count;
}

static object3d *obj_new_record()
{
    object3d *o = (object3d *)scene_mem_alloc(sizeof(object3d));
    if (o)
        std::memset(o, 0, sizeof *o);
    return o;
}

// Refuses more than obj_max_faces faces, and negative counts; a partly made object is freed.
object3d *obj_alloc(int32_t nverts, int32_t nfaces, int32_t has_uv)
{
    if (nfaces > obj_max_faces || nfaces < 0 || nverts < 0)
        return nullptr;
    object3d *o = obj_new_record();
    if (!o)
        return nullptr;
    o->nverts = nverts;
    o->nfaces = nfaces;
    o->geom_shares = obj_new_count();
    o->verts = obj_array(nverts, 3);
    o->faces = obj_array(nfaces, 4);
    o->uv = has_uv ? obj_array(nverts, 2) : nullptr;
    o->cam_verts = obj_array(nverts, 3);
    o->screen_verts = obj_array(nverts, 2);
    if (!o->geom_shares || !o->verts || !o->faces || (has_uv && !o->uv) || !o->cam_verts ||
        !o->screen_verts) {
        obj_free(o);
        return nullptr;
    }
    return o;
}

void obj_finish(object3d *o)
{
    std::memset(o->name, 0, 10);
    o->mode = 1;
    std::memset(o->angle, 0, sizeof o->angle);
    std::memset(o->pos, 0, sizeof o->pos);
    o->depth = 0;

    // Exchange corners a and c: the facing test and the face normals rely on this winding.
    for (int32_t i = 0; i < o->nfaces; i++) {
        int32_t *f = o->faces + 4 * i;
        int32_t a = f[0];
        f[0] = f[2];
        f[2] = a;
    }

    // Squared lengths in 64 bits, so no coordinate overflows them; the radius saturates.
    int64_t max_sq = 0;
    for (int32_t i = 0; i < o->nverts; i++) {
        int64_t x = o->verts[3 * i], y = o->verts[3 * i + 1], z = o->verts[3 * i + 2];
        int64_t sq = x * x + y * y + z * z;
        if (sq > max_sq)
            max_sq = sq;
    }
    o->radius = fix_trunc(std::floor(std::sqrt((double)max_sq)) + 1.0);

    obj_make_normals(o);
}

// Does nothing while a list holds the object; shared arrays go with their last user. An
// object that obj_alloc could not complete may have no geometry counter yet: it is the
// arrays' only user.
void obj_free(object3d *o)
{
    if (!o || o->scene_refs != 0)
        return;
    if (!o->geom_shares || *o->geom_shares == 0) {
        scene_mem_free(o->faces);
        scene_mem_free(o->verts);
        scene_mem_free(o->uv);
        scene_mem_free(o->geom_shares);
    } else {
        (*o->geom_shares)--;
    }
    if (o->normals) {
        if (*o->normal_shares == 0) {
            scene_mem_free(o->normals);
            scene_mem_free(o->normal_shares);
        } else {
            (*o->normal_shares)--;
        }
    }
    scene_mem_free(o->cam_verts);
    scene_mem_free(o->screen_verts);
    scene_mem_free(o->rot_normals);
    scene_mem_free(o);
}

// Moves the mesh about its mean vertex and the position by as much the other way.
void obj_center(object3d *o)
{
    if (o->nverts == 0)
        return;
    double sum[3] = {0, 0, 0};
    for (int32_t i = 0; i < o->nverts; i++)
        for (int k = 0; k < 3; k++)
            sum[k] += o->verts[3 * i + k];
    double m[3];
    int32_t shift[3];
    for (int k = 0; k < 3; k++) {
        m[k] = sum[k] / o->nverts;
        shift[k] = fix_trunc(-m[k]);
    }
    for (int32_t i = 0; i < o->nverts; i++)
        for (int k = 0; k < 3; k++)
            o->verts[3 * i + k] += shift[k];
    for (int k = 0; k < 3; k++)
        o->pos[k] = fix_trunc(m[k] + o->pos[k]);
}

// The copy has its own working arrays and shares verts, faces, uv and normals with src.
object3d *scene_clone_object(scene *s, const object3d *src)
{
    if (!src)
        return nullptr;
    object3d *o = (object3d *)scene_mem_alloc(sizeof(object3d));
    if (!o)
        return nullptr;
    *o = *src;
    o->cam_verts = obj_array(o->nverts, 3);
    o->screen_verts = obj_array(o->nverts, 2);
    o->rot_normals = o->normals ? obj_array(o->nverts, 3) : nullptr;
    if (!o->cam_verts || !o->screen_verts || (o->normals && !o->rot_normals)) {
        scene_mem_free(o->cam_verts);
        scene_mem_free(o->screen_verts);
        scene_mem_free(o->rot_normals);
        scene_mem_free(o);
        return nullptr;
    }
    o->scene_refs = 0;
    (*o->geom_shares)++;
    if (o->normals)
        (*o->normal_shares)++;
    if (scene_add_object(s, o)) {
        obj_free(o);
        return nullptr;
    }
    return o;
}
