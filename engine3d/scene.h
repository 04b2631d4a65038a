// Scenes, their object lists and mesh objects: records, construction, copies and freeing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine3d/raster/poly.h"
#include "engine3d/texture.h"

constexpr int32_t obj_max_faces = 30000;   // the face list's capacity
constexpr int32_t obj_culled = INT32_MIN;  // `depth` of an object that `scene_cull` dropped

struct object3d;

struct scene_node {
    scene_node *next;
    object3d *object;
};

// Camera modes of `cam_mode`; any value other than these two selects three angles.
constexpr int32_t scene_cam_look_at = 0;
constexpr int32_t scene_cam_vectors = 2;

struct scene {
    scene_node **head;      // separately allocated anchor holding the first node
    scene_node *iter;       // node returned last by scene_next_object; null before the first
    int32_t count;
    int32_t cam_angle[3];   // angles (1024 a turn); look-at: [2] is the roll; vectors: b
    int32_t cam_target[3];  // look-at target; vectors: a
    int32_t cam_pos[3];
    int32_t cam_focal;      // vertical projection factor, 256 for square pixels at 320x240
    int32_t cam_mode;
    char cam_name[12];
};

// Geometry and normals are shared by a source object and its copies. Each group holds one
// counter, allocated with the arrays and pointed at by every user: 0 while one object uses
// the arrays, +1 per copy; the user freed while it is 0 frees the arrays.
struct object3d {
    int32_t nverts;
    int32_t nfaces;
    int32_t *verts;         // nverts triples, object space
    int32_t *faces;         // nfaces records a, b, c, d; d = -1 for a triangle
    int32_t *uv;            // nverts pairs in 8.8 texels, or null
    int32_t *normals;       // nverts triples, length at most 30,976, or null
    int32_t angle[3];
    int32_t pos[3];
    int32_t mode;           // raster_mode bits
    char name[12];
    texture *tex[4];        // main, back faces, environment, bump second texture
    int32_t radius;
    int32_t depth;          // camera depth of the origin, or obj_culled
    int32_t *geom_shares;   // common count of verts, faces, uv
    int32_t *normal_shares; // common count of normals; null while normals is null
    int32_t scene_refs;
    int32_t *rot_normals;   // nverts triples, or null exactly when normals is null
    int32_t *cam_verts;     // nverts triples
    int32_t *screen_verts;  // nverts pairs, 24.8
};

extern int32_t scene_live_count;

int32_t scene_init(scene *s);
int32_t scene_copy(scene *dst, const scene *src);
void scene_free(scene *s);
int32_t scene_add_object(scene *s, object3d *o);
object3d *scene_clone_object(scene *s, const object3d *src);
void scene_remove_object(scene *s, const object3d *o);
void scene_free_objects(scene *s);
void scene_rewind(scene *s);
object3d *scene_next_object(scene *s);

void poly_zbuffer_off();

object3d *obj_alloc(int32_t nverts, int32_t nfaces, int32_t has_uv);
void obj_finish(object3d *o);
void obj_free(object3d *o);
void obj_center(object3d *o);

// Heap allocation of every engine record and array; a null result is always a failure, as
// a size of 0 still allocates. scene_mem_free takes null.
void *scene_mem_alloc(size_t size);
void scene_mem_free(void *p);
