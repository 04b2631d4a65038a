// Scenes: the camera record and the ordered object list with its walk.
#include "engine3d/scene.h"

#include <cstring>

#include "engine3d/facelist.h"

int32_t scene_live_count = 0;

void poly_zbuffer_off()
{
    poly_zbuffer_enable(0);
}

int32_t scene_init(scene *s)
{
    facelist_reset_keymode();
    if (!s)
        return 1;
    scene_node **head = (scene_node **)scene_mem_alloc(sizeof *head);
    if (!head)
        return 1;
    std::memset(s, 0, sizeof *s);
    *head = nullptr;
    s->head = head;
    s->cam_angle[1] = 128;
    s->cam_target[2] = 128;
    s->cam_focal = 256;
    s->cam_mode = scene_cam_look_at;
    scene_live_count++;
    return 0;
}

// dst shares src's anchor and list; it is not counted as a live scene.
int32_t scene_copy(scene *dst, const scene *src)
{
    if (!dst || !src)
        return 1;
    *dst = *src;
    return 0;
}

// Frees the anchor only: the caller empties the list first. The z-buffer goes with the last
// live scene.
void scene_free(scene *s)
{
    if (!s)
        return;
    scene_mem_free(s->head);
    s->head = nullptr;
    scene_live_count--;
    if (scene_live_count == 0)
        poly_zbuffer_off();
}

int32_t scene_add_object(scene *s, object3d *o)
{
    if (!s || !o)
        return 1;
    scene_node *node = (scene_node *)scene_mem_alloc(sizeof *node);
    if (!node)
        return 1;
    node->next = nullptr;
    node->object = o;
    scene_node **link = s->head;
    while (*link)
        link = &(*link)->next;
    *link = node;
    o->scene_refs++;
    s->count++;
    return 0;
}

// Unlinks and frees the first node holding o; returns whether there was one. When that node
// is the walk's position, the walk steps back to the node before it (null for the first),
// so the next scene_next_object continues after the removed node instead of reading freed
// memory.
static bool scene_unlink(scene *s, const object3d *o)
{
    scene_node *prev = nullptr;
    scene_node **link = s->head;
    while (*link && (*link)->object != o) {
        prev = *link;
        link = &(*link)->next;
    }
    scene_node *node = *link;
    if (!node)
        return false;
    *link = node->next;
    if (s->iter == node)
        s->iter = prev;
    node->object->scene_refs--;
    s->count--;
    scene_mem_free(node);
    return true;
}

void scene_remove_object(scene *s, const object3d *o)
{
    if (s && s->head)
        scene_unlink(s, o);
}

void scene_free_objects(scene *s)
{
    if (!s || !s->head)
        return;
    while (*s->head) {
        object3d *o = (*s->head)->object;
        scene_unlink(s, o);
        obj_free(o);
    }
}

void scene_rewind(scene *s)
{
    s->iter = nullptr;
}

// After the call that returns null at the end, iter is null again and the walk restarts.
object3d *scene_next_object(scene *s)
{
    scene_node *node = s->iter ? s->iter->next : *s->head;
    s->iter = node;
    return node ? node->object : nullptr;
}
