// The lattice's cell with its camera path, and the small box.
#include "tools/assetgen/ag_meshes.h"

#include "tools/assetgen/ag_shapes.h"

ag_bytes ag_mesh_box()
{
    return ag_mesh_file({ag_shape_box("Object01", 40)});
}

namespace {

const uint32_t ag_lattice_frames[17] = {0, 2, 4, 7, 9, 10, 13, 15, 17, 19, 20, 22, 24, 25, 27, 28, 30};

// The path, in the world values the keys load as. The effect flies the camera at -3 times the
// position track, so the camera keys stand at the centres of the lattice's empty cubes (odd
// multiples of 4,250 on every axis) and each leg runs along one axis through the square
// windows between the bars: down -y, along -x beside the swinging boxes, up a storey at the
// far wall, back along the upper storey, then round and home. The first key is the given
// start, a little off the grid. Each target key lies a few cells ahead of the camera along its
// way, leaning towards the next level leg on the climbs and descents so that the view never
// turns to the vertical; on the leg beside the boxes the targets look across at them.
const int32_t ag_lattice_pos[17][3] = {
    {1516, -3212, -2275}, {1416, 1416, -1416}, {1416, 4250, -1416}, {7083, 4250, -1416},
    {7083, 4250, -4250}, {4250, 4250, -4250}, {-4250, 4250, -4250}, {-4250, -1416, -4250},
    {-4250, -1416, 1416}, {-4250, -7083, 1416}, {-1416, -7083, 1416}, {-1416, -7083, 4250},
    {4250, -7083, 4250}, {4250, -4250, 4250}, {4250, -4250, -1416}, {1416, -4250, -1416},
    {1516, -3212, -2275}};
const int32_t ag_lattice_target[17][3] = {
    {-8694, -9655, -4253}, {-3846, -34586, 1821}, {-20400, 0, -850}, {-34000, 2550, 10200},
    {15602, -12750, 27776}, {15300, -12750, 12750}, {36089, 2809, 12750}, {12750, 41102, -2276},
    {12750, 41102, -19276}, {205, 46338, -4250}, {-32602, 21250, -19276}, {-31059, 21250, -22253},
    {-37838, 8705, -12750}, {-12750, -22559, 6256}, {22559, 12750, 23256}, {26764, 974, 10234},
    {-8694, -9655, -4253}};

} // namespace

// The cell (three open square tubes, 850 units long so that neighbouring cells join into
// bars), the editor camera at the first keys, and the closed path over frames 0..30.
ag_bytes ag_mesh_lattice()
{
    t3dsw_key pos[17], target[17], roll[31];
    for (int k = 0; k < 17; k++) {
        pos[k] = target[k] = t3dsw_key{ag_lattice_frames[k], {0, 0, 0, 0}};
        for (int i = 0; i < 3; i++) {
            pos[k].v[i] = t3dsw_world(ag_lattice_pos[k][i]);
            target[k].v[i] = t3dsw_world(ag_lattice_target[k][i]);
        }
    }
    for (uint32_t f = 0; f <= 30; f++)
        roll[f] = t3dsw_key{f, {0, 0, 0, 0}};
    const t3dsw_path path{"Camera01", pos, 17, roll, 31, target, 17};

    ag_mesh cell = ag_shape_cell("Object03", 425, 32);
    t3dsw_mesh view = ag_mesh_view(cell);
    t3dsw_bytes after;
    t3dsw_camera_object(after, "Camera01", pos[0].v, target[0].v, 0, 50);
    return t3dsw_file_with(&view, 1, &path, 0, 30, {}, after);
}
