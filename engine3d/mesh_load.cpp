// Mesh files of any format: a mesh stream, then 3DS, then the multi-object file.
#include "engine3d/mesh_file.h"
#include "engine3d/t3ds.h"

int32_t scene_load_file(const char *path, scene *s)
{
    object3d *o = obj_load_stream_file(path);
    if (o) {
        if (scene_add_object(s, o)) {
            obj_free(o);
            return 1;
        }
        return 0;
    }
    // Objects that a failed 3DS attempt added stay in the scene.
    if (t3ds_load_meshes_file(path, s) == 0)
        return 0;
    return scene_load_multi_file(path, s);
}
