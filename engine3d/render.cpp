// Scene rendering: cull, transform and project the visible objects, then draw their faces.
#include "engine3d/facelist.h"
#include "engine3d/transform.h"

// When the cull runs out of memory the list would still hold the last frame's faces, whose
// objects may since have been freed: the frame is dropped and the list emptied instead.
void scene_render(scene *s)
{
    if (scene_cull(s)) {
        facelist_clear();
        return;
    }
    for (scene_node *node = *s->head; node; node = node->next) {
        object3d *o = node->object;
        if (o->depth == obj_culled)
            continue;
        obj_rotate(o);
        scene_transform_object(s, o);
        facelist_add(o);
    }
    facelist_draw();
}
