// Stand-in: the orbit scene's three objects.
#include "tools/assetgen/ag_meshes.h"
#include "tools/assetgen/ag_shapes.h"

ag_bytes ag_mesh_orbit()
{
    return ag_mesh_file({ag_shape_box("Object01", 150), ag_shape_sphere("Object02", 10, 13, 200, false, 1.0f, true),
                         ag_shape_torus("Object03", 6, 6, 170, 60)});
}
