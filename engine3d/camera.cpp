// Camera matrix, object culling and the per-object rotation and camera transform.
#include "engine3d/facelist.h"
#include "engine3d/mat.h"
#include "engine3d/transform.h"

void scene_camera_matrix(const scene *s)
{
    if (s->cam_mode == scene_cam_look_at) {
        double d[3];
        for (int c = 0; c < 3; c++)
            d[c] = (double)((int64_t)s->cam_target[c] - s->cam_pos[c]);
        mat_look_dir(d[0], d[1], d[2], s->cam_angle[2] * mat_angle_unit);
    } else if (s->cam_mode == scene_cam_vectors) {
        // Normalised in temporaries: the scene's fields stay as they are.
        vec3d a = {(double)s->cam_target[0], (double)s->cam_target[1], (double)s->cam_target[2]};
        vec3d b = {(double)s->cam_angle[0], (double)s->cam_angle[1], (double)s->cam_angle[2]};
        mat_from_vectors(&a, &b);
    } else {
        mat_from_angles(s->cam_angle[0], s->cam_angle[1], s->cam_angle[2]);
    }
}

// An object is kept when its origin lies in the view pyramid |x| <= -z / 3,
// |y| <= -z / ff widened by its radius; there is no near or far limit here. The sums are
// formed in 64 bits so no radius or position overflows them.
static bool scene_visible(int64_t x, int64_t y, int64_t z, int64_t r, int64_t ff)
{
    int64_t e = (23 * r) >> 4;
    int64_t a = r - z;
    return 3 * ((x < 0 ? -x : x) - e) <= a && ff * ((y < 0 ? -y : y) - e) <= a;
}

// Sets every object's depth (-z of its origin in camera space, or obj_culled) and clears
// the face list. Out of memory it returns 1 and changes nothing.
int32_t scene_cull(scene *s)
{
    int32_t ff = s->cam_focal >> 6;
    int32_t *p = (int32_t *)scene_mem_alloc((size_t)s->count * 3 * sizeof(int32_t));
    if (!p)
        return 1;
    int32_t i = 0;
    for (scene_node *node = *s->head; node; node = node->next, i++)
        for (int c = 0; c < 3; c++)
            p[3 * i + c] = node->object->pos[c];
    vec_translate(s->count, p, vec_sub_wrap(0, s->cam_pos[0]), vec_sub_wrap(0, s->cam_pos[1]),
                  vec_sub_wrap(0, s->cam_pos[2]));
    scene_camera_matrix(s);
    mat_transform(s->count, p, p);
    i = 0;
    for (scene_node *node = *s->head; node; node = node->next, i++) {
        object3d *o = node->object;
        int32_t *q = p + 3 * i;
        o->depth = scene_visible(q[0], q[1], q[2], o->radius, ff) ? vec_sub_wrap(0, q[2]) : obj_culled;
    }
    facelist_clear();
    scene_mem_free(p);
    return 0;
}

void obj_rotate(object3d *o)
{
    mat_from_angles(o->angle[0], o->angle[1], o->angle[2]);
    if ((o->mode & scene_normal_modes) && o->rot_normals)
        mat_transform(o->nverts, o->normals, o->rot_normals);
    mat_transform(o->nverts, o->verts, o->cam_verts);
}

void scene_camera_transform(const scene *s, object3d *o)
{
    scene_camera_matrix(s);
    if ((o->mode & scene_normal_modes) && o->rot_normals)
        mat_transform(o->nverts, o->rot_normals, o->rot_normals);
    mat_transform(o->nverts, o->cam_verts, o->cam_verts);
}

// Expects cam_verts already filled with the rotated vertices (obj_rotate).
void scene_transform_object(const scene *s, object3d *o)
{
    vec_translate(o->nverts, o->cam_verts, vec_sub_wrap(o->pos[0], s->cam_pos[0]),
                  vec_sub_wrap(o->pos[1], s->cam_pos[1]), vec_sub_wrap(o->pos[2], s->cam_pos[2]));
    scene_camera_transform(s, o);
    vec_project(o->nverts, o->cam_verts, o->screen_verts, poly_width, poly_height, s->cam_focal);
}
