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
// position track and points it at the target track. The camera runs through the square
// windows between the bars (down -y, along -x beside the swinging boxes, up a storey at the far
// wall, back along the upper storey, then round and home), turning gently; every target after
// the first lies within 10,000 units of the lattice's centre. The view therefore always runs
// through the bars across the lattice's middle, where they stack up towards the far side,
// rather than out past its edge into the empty black. The keys were settled by a search along
// this route that kept the camera about 1,300 units clear of every bar, 7,000 from its target
// and away from the vertical, and the black share of the picture low over the stretch of the
// loop that the show flies. The first keys are the given start.
const int32_t ag_lattice_pos[17][3] = {
    {1516, -3212, -2275}, {1761, 719, -1520}, {1079, 4144, -2522}, {6740, 3287, -1769}, {5862, 3883, -4752},
    {3477, 4295, -4553}, {-3906, 4354, -4256}, {-4372, -1876, -3054}, {-4268, -2508, 785},
    {-4324, -6777, 530}, {-1043, -7205, 1238}, {-1249, -7457, 3600}, {4053, -6230, 4136}, {4527, -5182, 3352},
    {4643, -4819, -984}, {496, -4449, -1326}, {1516, -3212, -2275}};
const int32_t ag_lattice_target[17][3] = {
    {-8694, -9655, -4253}, {6126, -2637, -6781}, {4445, 2227, 2052}, {5422, -5937, 431}, {2039, 3981, -4302},
    {2345, 6159, -1121}, {3084, -906, -4222}, {-2195, -2455, -7311}, {286, 195, -7890}, {-476, -6999, 5933},
    {-2202, 2291, -5458}, {-4484, 634, 4549}, {-1847, -3065, -707}, {2348, -4340, 2359},
    {-2508, -3592, -4535}, {2955, -7077, 3486}, {-8694, -9655, -4253}};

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
