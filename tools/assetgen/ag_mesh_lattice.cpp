// Stand-in: the lattice's cell with its camera path, and the small box.
#include "tools/assetgen/ag_meshes.h"

#include <cmath>

#include "tools/assetgen/ag_shapes.h"

ag_bytes ag_mesh_box()
{
    return ag_mesh_file({ag_shape_box("Object01", 40)});
}

// The cell, the editor camera and a closed camera path over frames 0..30.
ag_bytes ag_mesh_lattice()
{
    const uint32_t frames[17] = {0, 2, 4, 7, 9, 10, 13, 15, 17, 19, 20, 22, 24, 25, 27, 28, 30};
    const int first_pos[3] = {1516, -3212, -2275}, first_target[3] = {-8694, -9655, -4253};
    t3dsw_key pos[17], target[17], roll[31];
    for (int k = 0; k < 17; k++) {
        double a = 2 * 3.14159265358979 * (frames[k] % 30) / 30.0;
        int dp[3] = {(int)(1800 * std::sin(a)), (int)(1600 * (1 - std::cos(a))), (int)(900 * std::sin(2 * a))};
        int dt[3] = {(int)(2500 * std::sin(a + 1)) - (int)(2500 * std::sin(1.0)), (int)(2000 * std::sin(a)), 0};
        pos[k] = target[k] = t3dsw_key{frames[k], {0, 0, 0, 0}};
        for (int i = 0; i < 3; i++) {
            pos[k].v[i] = t3dsw_world(first_pos[i] + dp[i]);
            target[k].v[i] = t3dsw_world(first_target[i] + dt[i]);
        }
    }
    for (uint32_t f = 0; f <= 30; f++)
        roll[f] = t3dsw_key{f, {0, 0, 0, 0}};
    const t3dsw_path path{"Camera01", pos, 17, roll, 31, target, 17};

    ag_mesh cell = ag_shape_cell("Object03", 425, 40);
    t3dsw_mesh view = ag_mesh_view(cell);
    t3dsw_bytes after;
    t3dsw_camera_object(after, "Camera01", pos[0].v, target[0].v, 0, 50);
    return t3dsw_file_with(&view, 1, &path, 0, 30, {}, after);
}
