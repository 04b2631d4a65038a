// The bounce scene's meshes: the ball (17 rings of 24, zig-zag caps, v mirrored about segment 12 so
// that the effect's forced v = 0 there is harmless) and the spiky hopper.
#include "tools/assetgen/ag_meshes.h"
#include "tools/assetgen/ag_shapes.h"

ag_bytes ag_mesh_bounce_ball()
{
    return ag_mesh_file({ag_shape_sphere("Object", 17, 24, 58, false, 1.0f, true)});
}

ag_bytes ag_mesh_bounce_hopper()
{
    return ag_mesh_file({ag_shape_sphere("Object01", 10, 13, 54, false, 1.35f, true)});
}
