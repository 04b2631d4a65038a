// Vertex normals: face normals scaled to a common length, averaged over adjacent faces.
#include <cmath>

#include "engine3d/fix.h"
#include "engine3d/light.h"

// Faces recorded with one vertex: at most light_max_adjacent, the first ones in face order.
struct light_adjacency {
    int32_t count;
    int32_t face[light_max_adjacent];
};

static void light_drop_normals(object3d *o)
{
    scene_mem_free(o->normals);
    scene_mem_free(o->normal_shares);
    scene_mem_free(o->rot_normals);
    o->normals = nullptr;
    o->normal_shares = nullptr;
    o->rot_normals = nullptr;
}

// Cross product of the first two edges from corner 0 of the stored (front clockwise)
// winding, scaled to light_normal_length; a face of zero area gets (0, 0, 0).
static void light_face_normal(const object3d *o, const int32_t *f, int32_t *out)
{
    const int32_t *p0 = o->verts + 3 * f[0];
    const int32_t *p1 = o->verts + 3 * f[1];
    const int32_t *p2 = o->verts + 3 * f[2];
    double a[3], b[3];
    for (int c = 0; c < 3; c++) {
        a[c] = (double)((int64_t)p1[c] - p0[c]);
        b[c] = (double)((int64_t)p2[c] - p0[c]);
    }
    double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int c = 0; c < 3; c++)
        out[c] = len != 0 ? fix_trunc(n[c] * light_normal_length / len) : 0;
}

// Normals made here for an object that had none belong to it alone (share count 0). Shared
// normals are recomputed in place for every user of the same geometry.
int32_t obj_make_normals(object3d *o)
{
    if (!o->normals) {
        o->normals = (int32_t *)scene_mem_alloc((size_t)o->nverts * 3 * sizeof(int32_t));
        o->rot_normals = (int32_t *)scene_mem_alloc((size_t)o->nverts * 3 * sizeof(int32_t));
        o->normal_shares = (int32_t *)scene_mem_alloc(sizeof(int32_t));
        if (!o->normals || !o->rot_normals || !o->normal_shares) {
            light_drop_normals(o);
            return 1;
        }
        *o->normal_shares = 0;
    }

    int32_t *face_normals = (int32_t *)scene_mem_alloc((size_t)o->nfaces * 3 * sizeof(int32_t));
    light_adjacency *adj =
        (light_adjacency *)scene_mem_alloc((size_t)o->nverts * sizeof(light_adjacency));
    if (!face_normals || !adj) {
        scene_mem_free(face_normals);
        scene_mem_free(adj);
        if (*o->normal_shares == 0)
            light_drop_normals(o);
        return 1;
    }

    for (int32_t v = 0; v < o->nverts; v++)
        adj[v].count = 0;
    for (int32_t i = 0; i < o->nfaces; i++) {
        const int32_t *f = o->faces + 4 * i;
        light_face_normal(o, f, face_normals + 3 * i);
        // A face naming a vertex twice is recorded twice.
        for (int slot = 0; slot < 4; slot++) {
            int32_t v = f[slot];
            if (v >= 0 && adj[v].count < light_max_adjacent)
                adj[v].face[adj[v].count++] = i;
        }
    }

    // Averages truncate toward zero and are not scaled again: shorter where faces disagree.
    for (int32_t v = 0; v < o->nverts; v++) {
        int32_t sum[3] = {0, 0, 0};
        for (int32_t j = 0; j < adj[v].count; j++)
            for (int c = 0; c < 3; c++)
                sum[c] += face_normals[3 * adj[v].face[j] + c];
        for (int c = 0; c < 3; c++)
            o->normals[3 * v + c] = adj[v].count ? sum[c] / adj[v].count : 0;
    }

    scene_mem_free(face_normals);
    scene_mem_free(adj);
    return 0;
}
