// The 3DS stand-ins: the object names, counts and chunks that the show reads, simple shapes.
#include "tools/assetgen/ag_meshes.h"

#include <cmath>

#include "tools/assetgen/ag_shapes.h"

namespace {

ag_bytes ag_single(const ag_mesh &m)
{
    // One object in the editor block and a keyframer section of 100 frames.
    return ag_3ds_file(ag_3ds_object(m), ag_3ds_keyframer_minimal(100));
}

// A float that loads as exactly the world value n (3DS units x 10, truncated): half a unit
// further from zero, so rounding in single precision cannot drop it below n.
float ag_world(int n)
{
    // Example: n = -3 gives -0.35, which loads as -3.5 and truncates to -3; n = 7 gives 0.75,
    // loading as 7.5 and truncating to 7.
    return (float)((std::abs(n) + 0.5) * (n < 0 ? -1 : 1) / 10.0);
}

} // namespace

ag_bytes ag_mesh_bounce_ball()
{
    return ag_single(ag_shape_sphere("Object", 17, 24, 58, false, 1.0f, true));
}

ag_bytes ag_mesh_bounce_hopper()
{
    return ag_single(ag_shape_sphere("Object01", 10, 13, 60, false, 1.0f, true));
}

// 13 x 20 plate with 10 spare vertices at the origin, plus two lights and a camera.
ag_bytes ag_mesh_shadow_receiver()
{
    ag_mesh m = ag_shape_sphere("Object03", 13, 20, 1200, false, 1.0f, false);
    // Only z, every third float, is scaled.
    for (size_t i = 2; i < m.v.size(); i += 3)
        m.v[i] *= 0.15f; // flattened into a cushion
    // Ten extra vertices go after the shape's own; the face list is untouched, so no face uses
    // them.
    for (int i = 0; i < 10; i++)
        m.v.insert(m.v.end(), {0, 0, 0});
    ag_bytes editor, material, name;
    // The material chunk holds the zero-terminated name and sits inside its wrapper chunk ahead of
    // the object.
    ag_put(name, "Material01");
    name.push_back(0);
    ag_3ds_chunk(material, 0xA000, name);
    ag_3ds_chunk(editor, 0xAFFF, material);
    ag_bytes obj = ag_3ds_object(m);
    editor.insert(editor.end(), obj.begin(), obj.end());
    // The lights and then the camera follow the object in the editor block.
    for (ag_bytes part : {ag_3ds_light("Light01", 300, -200, 900), ag_3ds_light("Light02", -400, 300, 800)})
        editor.insert(editor.end(), part.begin(), part.end());
    const float pos[3] = {0, 0, 7400}, target[3] = {0, 0, 0};
    ag_bytes cam = ag_3ds_camera("Camera01", pos, target, 50);
    editor.insert(editor.end(), cam.begin(), cam.end());
    return ag_3ds_file(editor, ag_3ds_keyframer_minimal(100));
}

ag_bytes ag_mesh_shadow_caster()
{
    return ag_single(ag_shape_sphere("piikkipall", 10, 20, 300, true, 1.35f, true));
}

ag_bytes ag_mesh_box()
{
    return ag_single(ag_shape_box("Object01", 40));
}

// The cell, the editor camera and a closed camera path over frames 0..30.
ag_bytes ag_mesh_lattice()
{
    const std::vector<uint32_t> frames{0, 2, 4, 7, 9, 10, 13, 15, 17, 19, 20, 22, 24, 25, 27, 28, 30};
    const int first_pos[3] = {1516, -3212, -2275}, first_target[3] = {-8694, -9655, -4253};
    std::vector<float> pos, target, roll;
    for (uint32_t f : frames) {
        // f % 30 puts frame 30 at the same angle as frame 0, closing the loop; at angle 0 every
        // offset is 0, so the first keys are exactly first_pos and first_target.
        double a = 2 * 3.14159265358979 * (f % 30) / 30.0;
        int dp[3] = {(int)(1800 * std::sin(a)), (int)(1600 * (1 - std::cos(a))), (int)(900 * std::sin(2 * a))};
        // Subtracting the truncated value at angle 0 keeps the x offset at 0 there.
        int dt[3] = {(int)(2500 * std::sin(a + 1)) - (int)(2500 * std::sin(1.0)), (int)(2000 * std::sin(a)), 0};
        for (int i = 0; i < 3; i++) {
            pos.push_back(ag_world(first_pos[i] + dp[i]));
            target.push_back(ag_world(first_target[i] + dt[i]));
        }
    }
    std::vector<uint32_t> roll_frames;
    // A zero roll key on every frame 0..30.
    for (uint32_t f = 0; f <= 30; f++)
        roll_frames.push_back(f), roll.push_back(0.0f);

    // Builds one camera node: a node-id chunk (0 for the 0xB003 node, 1 otherwise), a header chunk
    // naming Camera01, then the given tracks.
    auto node = [](uint16_t id, const ag_bytes &tracks) {
        ag_bytes n, nid, hdr, out;
        ag_le16(nid, id == 0xB003 ? 0 : 1);
        ag_3ds_chunk(n, 0xB030, nid);
        ag_put(hdr, "Camera01");
        hdr.push_back(0);
        ag_le16(hdr, 0);
        ag_le16(hdr, 0);
        ag_le16(hdr, 0xFFFF);
        ag_3ds_chunk(n, 0xB010, hdr);
        n.insert(n.end(), tracks.begin(), tracks.end());
        ag_3ds_chunk(out, id, n);
        return out;
    };
    // The keyframer covers 30 frames; the two nodes are appended after its own chunks.
    ag_bytes kf = ag_3ds_keyframer_minimal(30);
    // The position node carries the position and roll tracks; the target node gets only a position
    // track.
    ag_bytes cam_tracks = ag_3ds_track(0xB020, frames, pos, 3);
    ag_bytes roll_track = ag_3ds_track(0xB024, roll_frames, roll, 1);
    cam_tracks.insert(cam_tracks.end(), roll_track.begin(), roll_track.end());
    for (ag_bytes part : {node(0xB003, cam_tracks), node(0xB004, ag_3ds_track(0xB020, frames, target, 3))})
        kf.insert(kf.end(), part.begin(), part.end());

    ag_bytes editor = ag_3ds_object(ag_shape_cell("Object03", 425, 40));
    // The editor camera sits at the same floats as the first keys.
    const float cpos[3] = {pos[0], pos[1], pos[2]}, ctarget[3] = {target[0], target[1], target[2]};
    ag_bytes cam = ag_3ds_camera("Camera01", cpos, ctarget, 50);
    editor.insert(editor.end(), cam.begin(), cam.end());
    return ag_3ds_file(editor, kf);
}

ag_bytes ag_mesh_orbit()
{
    ag_bytes editor;
    // The three objects are written in this order into the one editor block.
    for (const ag_mesh &m : {ag_shape_box("Object01", 150), ag_shape_sphere("Object02", 10, 13, 200, false, 1.0f, true),
                             ag_shape_torus("Object03", 6, 6, 170, 60)}) {
        ag_bytes o = ag_3ds_object(m);
        editor.insert(editor.end(), o.begin(), o.end());
    }
    return ag_3ds_file(editor, ag_3ds_keyframer_minimal(100));
}
