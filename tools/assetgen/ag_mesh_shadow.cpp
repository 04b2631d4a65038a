// Stand-in: the shadow scene's receiver and caster.
#include "tools/assetgen/ag_meshes.h"
#include "tools/assetgen/ag_shapes.h"

// 13 x 20 plate with 10 spare vertices at the origin, plus two lights and a camera.
ag_bytes ag_mesh_shadow_receiver()
{
    ag_mesh m = ag_shape_sphere("Object03", 13, 20, 1200, false, 1.0f, false);
    for (size_t i = 2; i < m.v.size(); i += 3)
        m.v[i] *= 0.15f; // flattened into a cushion
    for (int i = 0; i < 10; i++)
        m.v.insert(m.v.end(), {0, 0, 0});
    t3dsw_bytes before, after;
    t3dsw_material(before, "Material01", 200, 200, 200);
    t3dsw_light_object(after, "Light01", 300, -200, 900);
    t3dsw_light_object(after, "Light02", -400, 300, 800);
    const float pos[3] = {0, 0, 7400}, target[3] = {0, 0, 0};
    t3dsw_camera_object(after, "Camera01", pos, target, 0, 50);
    t3dsw_mesh view = ag_mesh_view(m);
    return t3dsw_file_with(&view, 1, nullptr, 0, 100, before, after);
}

ag_bytes ag_mesh_shadow_caster()
{
    return ag_mesh_file({ag_shape_sphere("piikkipall", 10, 20, 300, true, 1.35f, true)});
}
