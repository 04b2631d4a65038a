// Keyframer of the 3DS writer: header, frame range and the camera and target nodes.
#include "tools/t3dswriter/t3dsw.h"

// Track header (flags, 8 unused bytes, key count), then per key its frame, spline flags 0
// (no optional parameters) and the values.
static void t3dsw_track(t3dsw_bytes &out, uint16_t id, const t3dsw_key *keys, int32_t count,
                        int values)
{
    // A position track of two keys takes 6 + 2 + 8 + 4 = 20 bytes of header, then two keys of 4 +
    // 2 + 12 bytes each: 56 bytes in all.
    size_t track = t3dsw_open(out, id);
    t3dsw_u16(out, 0);
    t3dsw_u32(out, 0);
    t3dsw_u32(out, 0);
    t3dsw_u32(out, (uint32_t)count);
    for (int32_t i = 0; i < count; i++) {
        t3dsw_u32(out, keys[i].frame);
        t3dsw_u16(out, 0);
        // values may be at most 4, the size of v. The callers pass 3 for position and scale, 4 for
        // rotation and 1 for roll.
        for (int k = 0; k < values; k++)
            t3dsw_f32(out, keys[i].v[k]);
    }
    t3dsw_close(out, track);
}

// Node id and header: name, two flag words, no parent.
static void t3dsw_node_head(t3dsw_bytes &out, uint16_t node_id, const char *name)
{
    // In every node written here, the node id chunk comes before the header chunk.
    size_t id = t3dsw_open(out, 0xB030);
    t3dsw_u16(out, node_id);
    t3dsw_close(out, id);
    size_t head = t3dsw_open(out, 0xB010);
    t3dsw_name(out, name);
    t3dsw_u16(out, 0);
    t3dsw_u16(out, 0);
    t3dsw_u16(out, 0xFFFF);
    t3dsw_close(out, head);
}

// A mesh object's node: no parent, pivot at the origin, one key each of position (origin),
// rotation (none) and scale (1).
static void t3dsw_mesh_node(t3dsw_bytes &out, uint16_t node_id, const char *name)
{
    // These keys are static, so every mesh node writes the same three keys at frame 0. no_turn
    // turns by angle 0 about the axis (0, 0, 1).
    static const t3dsw_key origin = {0, {0, 0, 0}};
    static const t3dsw_key unit = {0, {1, 1, 1}};
    static const t3dsw_key no_turn = {0, {0, 0, 0, 1}}; // angle, then the axis
    size_t node = t3dsw_open(out, 0xB002);
    t3dsw_node_head(out, node_id, name);
    size_t pivot = t3dsw_open(out, 0xB013);
    for (int i = 0; i < 3; i++)
        t3dsw_f32(out, 0.0f);
    t3dsw_close(out, pivot);
    t3dsw_track(out, 0xB020, &origin, 1, 3);
    t3dsw_track(out, 0xB021, &no_turn, 1, 4);
    t3dsw_track(out, 0xB022, &unit, 1, 3);
    t3dsw_close(out, node);
}

void t3dsw_keyframer(t3dsw_bytes &out, uint32_t first, uint32_t last, const t3dsw_path *path,
                     const t3dsw_mesh *meshes, int32_t count)
{
    size_t kf = t3dsw_open(out, 0xB000);
    size_t head = t3dsw_open(out, 0xB00A);
    t3dsw_u16(out, 5);
    t3dsw_name(out, "MAXSCENE");
    t3dsw_u32(out, last);
    t3dsw_close(out, head);
    size_t range = t3dsw_open(out, 0xB008);
    t3dsw_u32(out, first);
    t3dsw_u32(out, last);
    t3dsw_close(out, range);
    // The current frame is set to the first frame of the range.
    size_t now = t3dsw_open(out, 0xB009);
    t3dsw_u32(out, first);
    t3dsw_close(out, now);
    // Ids are consecutive: the meshes take 0 to count - 1, then the camera and its target follow.
    // With 3 meshes, the camera is node 3 and the target node 4.
    uint16_t node_id = 0;
    for (int32_t i = 0; i < count; i++)
        t3dsw_mesh_node(out, node_id++, meshes[i].name);
    // Without a path, no camera or target node is written, and the keyframer holds only its header
    // chunks and the mesh nodes.
    if (path) {
        size_t cam = t3dsw_open(out, 0xB003);
        t3dsw_node_head(out, node_id++, path->name);
        t3dsw_track(out, 0xB020, path->pos, path->pos_count, 3);
        t3dsw_track(out, 0xB024, path->roll, path->roll_count, 1);
        t3dsw_close(out, cam);
        size_t target = t3dsw_open(out, 0xB004);
        // The camera and target nodes carry the same name, the path's. Their chunk ids 0xB003 and
        // 0xB004 tell them apart.
        t3dsw_node_head(out, node_id++, path->name);
        t3dsw_track(out, 0xB020, path->target, path->target_count, 3);
        t3dsw_close(out, target);
    }
    t3dsw_close(out, kf);
}

t3dsw_bytes t3dsw_file(const t3dsw_mesh *meshes, int32_t count, const t3dsw_path *path,
                       uint32_t first, uint32_t last)
{
    // Empty before and after bytes leave the editor with only the mesh version, the master scale
    // and the meshes.
    return t3dsw_file_with(meshes, count, path, first, last, {}, {});
}

t3dsw_bytes t3dsw_file_with(const t3dsw_mesh *meshes, int32_t count, const t3dsw_path *path,
                            uint32_t first, uint32_t last, const t3dsw_bytes &before,
                            const t3dsw_bytes &after)
{
    t3dsw_bytes out;
    size_t main = t3dsw_open(out, 0x4D4D);
    size_t version = t3dsw_open(out, 0x0002);
    t3dsw_u32(out, 3);
    t3dsw_close(out, version);
    size_t ed = t3dsw_open(out, 0x3D3D);
    size_t mesh_version = t3dsw_open(out, 0x3D3E);
    t3dsw_u32(out, 3);
    t3dsw_close(out, mesh_version);
    size_t scale = t3dsw_open(out, 0x0100);
    t3dsw_f32(out, 1.0f);
    t3dsw_close(out, scale);
    // Each chunk's length is counted from its own start, so chunks written into another buffer
    // stay valid when their bytes are copied in here.
    out.insert(out.end(), before.begin(), before.end());
    for (int32_t i = 0; i < count; i++)
        t3dsw_mesh_object(out, meshes[i]);
    out.insert(out.end(), after.begin(), after.end());
    // The editor is closed before the keyframer is written, so its length does not cover the
    // keyframer, which is its sibling under the main chunk.
    t3dsw_close(out, ed);
    t3dsw_keyframer(out, first, last, path, meshes, count);
    t3dsw_close(out, main);
    return out;
}
