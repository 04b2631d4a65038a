// The orbit scene's three objects: a box, a ball with mapping coordinates and a torus, each
// about 1,600 world units in radius so that 33 of them fit the orbit on screen.
#include "tools/assetgen/ag_meshes.h"
#include "tools/assetgen/ag_shapes.h"

ag_bytes ag_mesh_orbit()
{
    // Ball: 10 rings of 13 and zig-zag caps, 130 vertices and 256 faces.
    return ag_mesh_file({ag_shape_box("Object01", 95), ag_shape_sphere("Object02", 10, 13, 135, false, 1.0f, true),
                         ag_shape_torus("Object03", 6, 6, 120, 50)});
}
