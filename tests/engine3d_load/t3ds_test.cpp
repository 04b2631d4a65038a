// 3DS reader: meshes and camera tracks from files our writer makes, read from memory and from
// a file alike, and the refusal of malformed content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine3d/t3ds.h"
#include "tests/engine3d_load/load_fixture.h"

namespace {

class T3dsRoute : public ::testing::TestWithParam<int> {
protected:
    const load_route &route() const { return load_routes[GetParam()]; }
};

INSTANTIATE_TEST_SUITE_P(Sources, T3dsRoute, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int> &i) {
                             return std::string(load_routes[i.param].name);
                         });

TEST_P(T3dsRoute, MeshesInFileOrderWithNamesCountsAndScaledValues)
{
    load_scene ls;
    ASSERT_EQ(route().meshes(load_sample_file(), &ls.s), 0);
    std::vector<object3d *> objs = ls.objects();
    ASSERT_EQ(objs.size(), 2u); // the light and the camera object are passed over

    object3d *p = objs[0];
    EXPECT_EQ(std::string(p->name, 10), std::string("PyramidTe\0", 10)); // 10 characters keep 9
    EXPECT_EQ(p->nverts, 4);
    EXPECT_EQ(p->nfaces, 4);
    // x 10, truncated toward zero: -1.25 -> -12, 1.25 -> 12.
    const int32_t verts[12] = {-12, 0, 0, 12, 0, 0, 0, 25, 0, 0, 0, 30};
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(p->verts[i], verts[i]) << i;
    // (0, 1, 2, flags 7) is stored as (0, 1, 2, -1) and turned by obj_finish.
    const int32_t faces[16] = {2, 1, 0, -1, 1, 3, 0, -1, 2, 3, 1, -1, 0, 3, 2, -1};
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(p->faces[i], faces[i]) << i;
    // x 58,112: 0.5 -> 29,056, 1.0 -> 58,112.
    ASSERT_NE(p->uv, nullptr);
    const int32_t uv[8] = {0, 0, 29056, 0, 58112, 29056, 14528, 58112};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(p->uv[i], uv[i]) << i;
    EXPECT_EQ(p->mode, 1);
    EXPECT_NE(p->normals, nullptr);

    object3d *t = objs[1];
    EXPECT_STREQ(t->name, "Tri");
    EXPECT_EQ(t->nverts, 3);
    EXPECT_EQ(t->nfaces, 1);
    EXPECT_EQ(t->uv, nullptr); // no mapping chunk
    EXPECT_EQ(t->verts[3], 100);
    EXPECT_EQ(t->faces[0], 2);
}

TEST_P(T3dsRoute, NameOfNineOrFewerIsKeptWhole)
{
    const float v[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint16_t f[3] = {0, 1, 2};
    for (const char *name : {"Object08", "Object009", ""}) {
        t3dsw_mesh m = {name, 3, v, 1, f, 0, nullptr};
        load_scene ls;
        ASSERT_EQ(route().meshes(t3dsw_file(&m, 1, nullptr, 0, 0), &ls.s), 0) << name;
        ASSERT_EQ(ls.s.count, 1);
        EXPECT_STREQ(ls.objects()[0]->name, name);
    }
}

TEST_P(T3dsRoute, FileWithoutMeshesLoadsNothing)
{
    load_scene ls;
    EXPECT_EQ(route().meshes(t3dsw_file(nullptr, 0, nullptr, 0, 0), &ls.s), 0);
    EXPECT_EQ(ls.s.count, 0);
}

TEST_P(T3dsRoute, CameraTrackKeysAndFrameRange)
{
    kf_camera_track t{};
    ASSERT_EQ(route().track(load_path_file(), &t), 0);
    EXPECT_EQ(t.first_frame, 0);
    EXPECT_EQ(t.last_frame, 20);
    ASSERT_EQ(t.pos_count, 3);
    ASSERT_EQ(t.roll_count, 2);
    ASSERT_EQ(t.target_count, 3);
    const int32_t pos[12] = {0, 10, 20, 30, 10, 110, 120, 130, 20, -12, 0, 300};
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(t.pos_keys[i], pos[i]) << i;
    // pi radians is half a turn: 512.
    const int32_t roll[4] = {0, 0, 20, 511};
    for (int i = 0; i < 4; i++)
        EXPECT_NEAR(t.roll_keys[i], roll[i], i == 3 ? 1 : 0) << i;
    const int32_t target[12] = {0, 1000, 0, 0, 10, 0, 1000, 0, 20, 0, 0, 1000};
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(t.target_keys[i], target[i]) << i;
    load_free_track(&t);
}

TEST_P(T3dsRoute, ImageThatIsNoMainChunkAddsNothing)
{
    t3dsw_bytes b = load_sample_file();
    load_put_u16(b, 0, 0x4D4C);
    load_scene ls;
    EXPECT_EQ(route().meshes(b, &ls.s), 1);
    EXPECT_EQ(ls.s.count, 0);
    kf_camera_track t{};
    EXPECT_EQ(route().track(b, &t), 1);
    EXPECT_EQ(t.pos_keys, nullptr);
}

// Every cut of the file is refused, except that the meshes load once the cut lies behind
// the header of the last mesh's last chunk (its local axes, passed over unread); nothing is
// read past the cut (AddressSanitizer) and nothing leaks.
TEST_P(T3dsRoute, EveryTruncationIsRefused)
{
    t3dsw_bytes whole = load_path_file();
    size_t meshes_read = load_chunk_at(whole, 0x4160, 1) + 6;
    for (size_t len = 0; len < whole.size(); len++) {
        t3dsw_bytes cut(whole.begin(), whole.begin() + (long)len);
        load_scene ls;
        EXPECT_EQ(route().meshes(cut, &ls.s), len >= meshes_read ? 0 : 1) << len;
        EXPECT_LE(ls.s.count, len >= meshes_read ? 2 : 1) << len;
        kf_camera_track t{};
        EXPECT_EQ(route().track(cut, &t), 1) << len;
        load_free_track(&t);
    }
}

// Malformed content, each a small change to a good file: the load fails, objects loaded
// before the bad one stay, the bad one is not left in the scene.
struct damage_case {
    const char *what;
    void (*damage)(t3dsw_bytes &b);
    int objects_left; // objects in the scene after the failed load
};

const damage_case damage_cases[] = {
    {"main chunk shorter than its header",
     [](t3dsw_bytes &b) { load_put_u32(b, 2, 5); }, 0},
    {"editor chunk longer than the main chunk",
     [](t3dsw_bytes &b) { load_put_u32(b, load_chunk_at(b, 0x3D3D) + 2, 0x7FFFFFFF); }, 0},
    {"chunk shorter than its header among the editor's children",
     [](t3dsw_bytes &b) { load_put_u32(b, load_chunk_at(b, 0xAFFF) + 2, 3); }, 0},
    {"vertex list longer than its mesh",
     [](t3dsw_bytes &b) { load_put_u32(b, load_chunk_at(b, 0x4110) + 2, 100000); }, 0},
    {"name without its NUL inside the object",
     [](t3dsw_bytes &b) {
         size_t at = load_chunk_at(b, 0x4000);
         load_put_u32(b, at + 2, 6 + 4); // the object now ends inside "Pyramid01"
     },
     0},
    {"vertex count beyond the list's bytes",
     [](t3dsw_bytes &b) { load_put_u16(b, load_chunk_at(b, 0x4110) + 6, 5); }, 0},
    {"vertex too far out for the engine's arithmetic (1e30)",
     [](t3dsw_bytes &b) { load_put_u32(b, load_chunk_at(b, 0x4110) + 8, 0x7149F2CA); }, 0},
    {"vertex count of 32,768 or more",
     [](t3dsw_bytes &b) { load_put_u16(b, load_chunk_at(b, 0x4110) + 6, 0x8000); }, 0},
    {"face count beyond the list's bytes",
     [](t3dsw_bytes &b) { load_put_u16(b, load_chunk_at(b, 0x4120) + 6, 9); }, 0},
    {"face corner at the vertex count",
     [](t3dsw_bytes &b) { load_put_u16(b, load_chunk_at(b, 0x4120) + 8, 4); }, 0},
    {"negative face corner",
     [](t3dsw_bytes &b) { load_put_u16(b, load_chunk_at(b, 0x4120) + 12, 0xFFFF); }, 0},
    {"mapping count other than the vertex count",
     [](t3dsw_bytes &b) { load_put_u16(b, load_chunk_at(b, 0x4140) + 6, 3); }, 0},
    {"mesh without a face list",
     [](t3dsw_bytes &b) { load_put_u16(b, load_chunk_at(b, 0x4120), 0x4121); }, 0},
    {"second mesh's corner out of range, first mesh kept",
     [](t3dsw_bytes &b) { load_put_u16(b, load_chunk_at(b, 0x4120, 1) + 8, 3); }, 1},
};

TEST_P(T3dsRoute, MalformedMeshesAreRefused)
{
    for (const damage_case &c : damage_cases) {
        t3dsw_bytes b = load_sample_file();
        c.damage(b);
        load_scene ls;
        EXPECT_EQ(route().meshes(b, &ls.s), 1) << c.what;
        EXPECT_EQ(ls.s.count, c.objects_left) << c.what;
    }
}

const damage_case track_damage_cases[] = {
    {"keyframer without its header",
     [](t3dsw_bytes &b) { load_put_u16(b, load_chunk_at(b, 0xB00A), 0xB00B); }, 0},
    {"no camera node",
     [](t3dsw_bytes &b) { load_put_u16(b, load_chunk_at(b, 0xB003), 0xB002); }, 0},
    {"no target node",
     [](t3dsw_bytes &b) { load_put_u16(b, load_chunk_at(b, 0xB004), 0xB002); }, 0},
    {"no frame range",
     [](t3dsw_bytes &b) { load_put_u16(b, load_chunk_at(b, 0xB008), 0xB00E); }, 0},
    {"track without keys",
     [](t3dsw_bytes &b) { load_put_u32(b, load_chunk_at(b, 0xB024) + 6 + 10, 0); }, 0},
    {"negative key count",
     [](t3dsw_bytes &b) { load_put_u32(b, load_chunk_at(b, 0xB020) + 6 + 10, 0xFFFF); }, 0},
    {"more keys than the track holds",
     [](t3dsw_bytes &b) { load_put_u32(b, load_chunk_at(b, 0xB020) + 6 + 10, 4); }, 0},
    {"key with spline flags",
     [](t3dsw_bytes &b) { load_put_u16(b, load_chunk_at(b, 0xB024) + 6 + 14 + 4, 1); }, 0},
    {"track longer than its node",
     [](t3dsw_bytes &b) { load_put_u32(b, load_chunk_at(b, 0xB020) + 2, 60000); }, 0},
};

TEST_P(T3dsRoute, MalformedTracksAreRefused)
{
    for (const damage_case &c : track_damage_cases) {
        t3dsw_bytes b = load_path_file();
        c.damage(b);
        kf_camera_track t{};
        EXPECT_EQ(route().track(b, &t), 1) << c.what;
        load_free_track(&t); // arrays read before the failure stay in the record
    }
}

TEST(T3dsTrack, CursorIsRestoredOnSuccessAndFailure)
{
    t3dsw_bytes b = load_path_file();
    asset_ref img{b.data(), (uint32_t)b.size()};
    size_t kf = load_chunk_at(b, 0xB000);
    uint32_t kf_len;
    std::memcpy(&kf_len, &b[kf + 2], 4);
    size_t head = load_chunk_at(b, 0xB00A);
    uint32_t head_len;
    std::memcpy(&head_len, &b[head + 2], 4);
    uint32_t start = (uint32_t)(head + head_len);
    uint32_t range = (uint32_t)(kf + kf_len - start);

    for (int kind : {0, 1, 2}) {
        t3ds_cursor = start;
        int32_t count = -1;
        int32_t *keys = t3ds_read_track(img, &count, kind, range);
        ASSERT_NE(keys, nullptr) << kind;
        EXPECT_EQ(count, kind == 1 ? 2 : 3);
        EXPECT_EQ(t3ds_cursor, start);
        std::free(keys);
    }
    // No node fits in 6 bytes: the search fails, the cursor is back where it was.
    t3ds_cursor = start;
    EXPECT_EQ(t3ds_read_track(img, nullptr, 0, 6), nullptr);
    EXPECT_EQ(t3ds_cursor, start);
}

TEST(T3dsChunk, FindStopsAtTheEndOfItsRange)
{
    t3dsw_bytes b = load_sample_file();
    asset_ref img{b.data(), (uint32_t)b.size()};
    t3ds_cursor = 0;
    t3ds_malformed = 0;
    uint32_t main_len = t3ds_main_chunk(img);
    ASSERT_EQ(main_len, b.size());
    EXPECT_EQ(t3ds_cursor, 6u);
    // The keyframer is a child of main, not of the editor: a search of the editor's
    // children ends at the editor's end without it.
    uint32_t ed_len = t3ds_find_chunk(img, 0x3D3D, main_len - 6);
    ASSERT_GT(ed_len, 0u);
    uint32_t ed_start = t3ds_cursor - 6;
    EXPECT_EQ(t3ds_find_chunk(img, 0xB000, ed_len - 6), 0u);
    EXPECT_EQ(t3ds_cursor, ed_start + ed_len);
    EXPECT_EQ(t3ds_malformed, 0);
}

TEST(T3dsChunk, ReadNameKeepsNineBytesAndPassesTheNul)
{
    const uint8_t bytes[] = "Cameraman01\0tail";
    asset_ref img{bytes, sizeof bytes};
    char out[12];
    std::memset(out, 'x', sizeof out);
    t3ds_cursor = 0;
    t3ds_read_name(img, out);
    EXPECT_EQ(std::string(out, 10), "Cameramanx");
    EXPECT_EQ(t3ds_cursor, 12u);
}

TEST(T3dsChunk, NullImageFails)
{
    load_scene ls;
    kf_camera_track t{};
    EXPECT_EQ(t3ds_load_meshes(asset_ref{nullptr, 0}, &ls.s), 1);
    EXPECT_EQ(t3ds_load_camera_track(asset_ref{nullptr, 0}, "Camera01", &t), 1);
    EXPECT_EQ(t3ds_load_meshes_file("/nonexistent/none.3ds", &ls.s), 1);
}

} // namespace

namespace {

// A closed path keyed like the show's lattice flight (17 keys over frames 0 to 30, the key
// at 30 equal to the key at 0), written with the writer's world-value rule: every key reads
// back exactly, and the camera placed at 50 percent (frame 15) sits on the frame-15 keys.
TEST(T3dsLatticePath, KeysReadBackExactlyAndTheCameraLandsOnThem)
{
    const uint32_t frames[17] = {0, 2, 4, 7, 9, 10, 13, 15, 17, 19, 20, 22, 24, 25, 27, 28, 30};
    t3dsw_key pos[17], target[17], roll[31];
    for (int i = 0; i < 17; i++) {
        int32_t k = i % 16; // the last key repeats the first
        pos[i] = {frames[i], {t3dsw_world(1516 - 97 * k), t3dsw_world(-3212 + 13 * k),
                              t3dsw_world(-2275 + 41 * k)}};
        target[i] = {frames[i], {t3dsw_world(-8694 + 7 * k), t3dsw_world(-9655 - 3 * k),
                                 t3dsw_world(-4253 + k)}};
    }
    for (uint32_t f = 0; f <= 30; f++)
        roll[f] = {f, {0}};
    const t3dsw_path path = {"Camera01", pos, 17, roll, 31, target, 17};
    t3dsw_bytes file = t3dsw_file(nullptr, 0, &path, 0, 30);

    kf_camera_track t{};
    ASSERT_EQ(t3ds_load_camera_track(asset_ref{file.data(), (uint32_t)file.size()}, "Camera01",
                                     &t), 0);
    ASSERT_EQ(t.pos_count, 17);
    ASSERT_EQ(t.roll_count, 31);
    ASSERT_EQ(t.target_count, 17);
    EXPECT_EQ(t.first_frame, 0);
    EXPECT_EQ(t.last_frame, 30);
    const int32_t first_pos[4] = {0, 1516, -3212, -2275}, first_target[4] = {0, -8694, -9655, -4253};
    for (int w = 0; w < 4; w++) {
        EXPECT_EQ(t.pos_keys[w], first_pos[w]);
        EXPECT_EQ(t.target_keys[w], first_target[w]);
        EXPECT_EQ(t.pos_keys[16 * 4 + w], w ? first_pos[w] : 30);
    }

    scene s{};
    ASSERT_EQ(kf_camera_eval(&s, &t, 50), 0);
    for (int c = 0; c < 3; c++) {
        EXPECT_EQ(s.cam_pos[c], t.pos_keys[7 * 4 + 1 + c]) << c;
        EXPECT_EQ(s.cam_target[c], t.target_keys[7 * 4 + 1 + c]) << c;
    }
    EXPECT_EQ(s.cam_angle[2], 0);
    ASSERT_EQ(kf_camera_eval(&s, &t, 100), 0);
    EXPECT_EQ(s.cam_pos[0], 1516);
    load_free_track(&t);
}

} // namespace
