// The face list: facing and keys, the radix sorts, the drawing loop per mode, scene_render.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine3d/facelist.h"
#include "engine3d/light.h"
#include "engine3d/transform.h"
#include "mesh_fixture.h"

namespace {

// Flattens the sorted pairs into (key, index) tuples so whole results compare in one expectation.
std::vector<std::pair<uint32_t, uint32_t>> pairs(const rsort_pair *p, int n)
{
    std::vector<std::pair<uint32_t, uint32_t>> v;
    for (int i = 0; i < n; i++)
        v.push_back({p[i].key, p[i].index});
    return v;
}

// An object whose projection is given directly: screen corners in whole pixels and camera
// z per vertex.
object3d *screen_object(const std::vector<int32_t> &xy, const std::vector<int32_t> &z,
                        const std::vector<int32_t> &faces, int32_t mode = 4)
{
    // The model coordinates are all zero because the test writes the projected fields directly.
    // Screen positions are stored in 1/256-pixel units, hence the multiply by 256.
    object3d *o = mesh_object(std::vector<int32_t>(3 * z.size(), 0), faces, true);
    for (size_t i = 0; i < z.size(); i++) {
        o->screen_verts[2 * i] = xy[2 * i] * 256;
        o->screen_verts[2 * i + 1] = xy[2 * i + 1] * 256;
        o->cam_verts[3 * i + 2] = z[i];
    }
    o->mode = mode;
    return o;
}

// Screen corners (0, 0), (10, 0), (0, 10): clockwise on screen with rows growing downward.
const std::vector<int32_t> clockwise = {0, 0, 10, 0, 0, 10};

class FaceListTest : public EngineTest {
protected:
    // Setting facelist_last_mode to -1 forces the first draw to issue a mode call. The z-buffer is
    // turned off so that mode words carry no z-buffer bit.
    void SetUp() override
    {
        EngineTest::SetUp();
        facelist_clear();
        facelist_last_mode = -1;
        poly_zbuffer_enable(0);
    }
    // Frees every object made through keep, then checks that nothing allocated during the test is
    // left.
    void TearDown() override
    {
        facelist_clear();
        for (object3d *o : made)
            obj_free(o);
        EXPECT_EQ(leaked(), 0);
    }
    object3d *keep(object3d *o)
    {
        made.push_back(o);
        return o;
    }
    std::vector<object3d *> made;
};

}  // namespace

// The result lands in the half of work chosen by the pass count: work + n after an odd number of
// passes and work after an even number, so 3 passes over 4 keys return work + 4. Three passes look
// at only the low 24 bits, so 0x01000000 ties with 0 and keeps its earlier place. Four passes move
// it last. A count of zero still returns a non-null pointer.
TEST(RsortPairs, SortsStablyByTheLowBytesOfTheKeys)
{
    rsort_pair work[8];
    const uint32_t keys[] = {5, 3, 5, 1};
    rsort_pair *r = rsort_pairs(4, keys, work, 3);
    EXPECT_EQ(r, work + 4);
    EXPECT_EQ(pairs(r, 4), (std::vector<std::pair<uint32_t, uint32_t>>{{1, 3}, {3, 1}, {5, 0}, {5, 2}}));

    const uint32_t top[] = {0x01000000, 0};
    EXPECT_EQ(pairs(rsort_pairs(2, top, work, 3), 2),
              (std::vector<std::pair<uint32_t, uint32_t>>{{0x01000000, 0}, {0, 1}}));
    r = rsort_pairs(2, top, work, 4);
    EXPECT_EQ(r, work);
    EXPECT_EQ(pairs(r, 2), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}, {0x01000000, 0}}));
    EXPECT_EQ(rsort_pairs(2, top, work, 2), work);
    EXPECT_EQ(rsort_pairs(2, top, work, 1), work + 2);
    EXPECT_NE(rsort_pairs(0, top, work, 3), nullptr);
}

TEST(RsortPairs, RefusesPassCountsOutsideOneToFour)
{
    rsort_pair work[4];
    const uint32_t keys[] = {9, 4};
    for (int32_t passes : {0, 5, -1}) {
        work[0] = work[1] = {0, 0};
        // Refused pass counts return null, yet the first n pairs of work still hold each key with
        // its index.
        EXPECT_EQ(rsort_pairs(2, keys, work, passes), nullptr) << passes;
        EXPECT_EQ(pairs(work, 2), (std::vector<std::pair<uint32_t, uint32_t>>{{9, 0}, {4, 1}}));
    }
}

TEST(RsortPairs, MatchesAStableSortOnRandomKeys)
{
    std::mt19937 rng(7);
    std::vector<uint32_t> keys(5000);
    for (uint32_t &k : keys)
        k = rng() & (rng() & 1 ? 0xFFFFFFFFu : 0xFFu);  // many duplicates among small keys
    std::vector<rsort_pair> work(2 * keys.size());
    for (int passes = 1; passes <= 4; passes++) {
        // With 4 passes the mask is written out in full, because 1u << 32 is not defined.
        uint32_t mask = passes == 4 ? 0xFFFFFFFFu : (1u << (8 * passes)) - 1;
        std::vector<std::pair<uint32_t, uint32_t>> want;
        for (uint32_t i = 0; i < keys.size(); i++)
            want.push_back({keys[i], i});
        std::stable_sort(want.begin(), want.end(),
                         [mask](auto a, auto b) { return (a.first & mask) < (b.first & mask); });
        rsort_pair *r = rsort_pairs((uint32_t)keys.size(), keys.data(), work.data(), passes);
        EXPECT_EQ(pairs(r, (int)keys.size()), want) << passes << " passes";
    }
}

TEST(RsortLow10, OrdersByTheLowTenBitsStably)
{
    const uint32_t keys[] = {1, 1024, 1023, 2049, 1};
    rsort_pair out[5];
    // Buckets are key & 1023: 1024 goes to bucket 0, both 1s and 2049 go to bucket 1, and 1023
    // goes to bucket 1023. Equal buckets keep input order, and the result is written straight into
    // out.
    EXPECT_EQ(rsort_low10(5, keys, out), out);
    EXPECT_EQ(pairs(out, 5), (std::vector<std::pair<uint32_t, uint32_t>>{
                                 {1024, 1}, {1, 0}, {2049, 3}, {1, 4}, {1023, 2}}));
    EXPECT_EQ(rsort_histogram[1023], 8u);  // start word of bucket 1023: four pairs before it
}

// The key is the camera z sum over the three corners, negated and divided by 4. For example, -600
// gives 150 and -4000 gives 1000, and two INT32_MIN values plus -4 give 0x40000001, so the sum is
// taken wider than 32 bits. A non-negative sum, a counter-clockwise face or a corner marked as
// near drops the face. Zero-area faces are kept.
TEST_F(FaceListTest, ListsFrontFacesInFrontOfTheCameraWithDepthKeys)
{
    struct Case {
        const char *what;
        std::vector<int32_t> xy, z;
        bool listed;
        uint32_t key;
    } cases[] = {
        {"clockwise", clockwise, {-100, -200, -300}, true, 150},
        {"counter-clockwise", {0, 0, 0, 10, 10, 0}, {-100, -200, -300}, false, 0},
        {"collinear corners", {0, 0, 5, 5, 10, 10}, {-100, -200, -300}, true, 150},
        {"all corners on one point", {3, 3, 3, 3, 3, 3}, {-1, -1, -1}, true, 0},
        {"z sum 0", clockwise, {-5, 10, -5}, false, 0},
        {"z sum -1", clockwise, {-1, 0, 0}, true, 0},
        {"z sum -4000", clockwise, {-1000, -1000, -2000}, true, 1000},
        {"near-marked corner", clockwise, {-100, 0x2000000, -100}, false, 0},
        {"z sum below -2^32", clockwise, {INT32_MIN, INT32_MIN, -4}, true, 0x40000001u},
        {"sub-pixel offsets are dropped before the test", {0, 0, 10, 0, 0, 0}, {-4, -4, -4}, true, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        facelist_clear();
        object3d *o = keep(screen_object(c.xy, c.z, {0, 1, 2, -1}));
        if (std::string(c.what).find("sub-pixel") == 0)
            o->screen_verts[5] = 255;  // 0.996 pixels: still row 0, so zero area
        EXPECT_EQ(facelist_add(o), c.listed ? 1 : 0);
        if (c.listed) {
            EXPECT_EQ(facelist.keys[0], c.key);
            // The word is the face's start offset in the face array, four entries per face, so
            // face 0 gives 0.
            EXPECT_EQ(facelist.words[0], 0);
            EXPECT_EQ(facelist.objects[0], o);
        }
    }
}

TEST_F(FaceListTest, TwoSidedObjectsKeepBackFacesWithComplementedWords)
{
    std::vector<int32_t> faces;
    for (int i = 0; i < 6; i++)
        faces.insert(faces.end(), {0, 2, 1, -1});  // counter-clockwise on screen
    object3d *one_sided = keep(screen_object(clockwise, {-10, -10, -10}, faces));
    object3d *two_sided = keep(screen_object(clockwise, {-10, -10, -10}, faces, 128 + 12));
    // Mode 128 + 12 marks the object two-sided, so its counter-clockwise faces are kept with the
    // offset complemented. Face 5 starts at 20, giving ~20 = -21.
    EXPECT_EQ(facelist_add(one_sided), 0);
    EXPECT_EQ(facelist_add(two_sided), 6);
    EXPECT_EQ(facelist.words[0], -1);
    EXPECT_EQ(facelist.words[5], -21);
}

TEST_F(FaceListTest, StopsAtCapacity)
{
    std::vector<int32_t> faces;
    for (int i = 0; i < 20000; i++)
        faces.insert(faces.end(), {0, 1, 2, -1});
    object3d *a = keep(screen_object(clockwise, {-10, -10, -10}, faces));
    object3d *b = keep(screen_object(clockwise, {-10, -10, -10}, faces));
    object3d *c = keep(screen_object(clockwise, {-10, -10, -10}, {0, 1, 2, -1}));
    // The list holds 30000 entries. b fits only 10000 faces, its last being face 9999 at offset
    // 39996, and c adds nothing once the list is full.
    EXPECT_EQ(facelist_add(a), 20000);
    EXPECT_EQ(facelist_add(b), 30000);
    EXPECT_EQ(facelist.objects[29999], b);
    EXPECT_EQ(facelist.words[29999], 4 * 9999);
    EXPECT_EQ(facelist_add(c), 30000);
    EXPECT_EQ(facelist.objects[29999], b);
}

TEST_F(FaceListTest, ObjectKeysAreTenBitDepthsWithinTheBoundingSphere)
{
    object3d *o = keep(screen_object(clockwise, {-1000, -1000, -1000}, {0, 1, 2, -1}));
    o->radius = 100;
    struct Case {
        int32_t depth;
        uint32_t key;
    } cases[] = {
        {1000, 9},     // ((100 - 1000) x 3 + 3000) >> 5
        {1100, 0},     // negative, clamped
        {-40000, 1023},  // beyond 10 bits, clamped
    };
    for (const Case &c : cases) {
        o->depth = c.depth;
        // Resets only the count, and sets facelist_keymode again before each add.
        facelist.count = 0;
        facelist_keymode = 1;
        ASSERT_EQ(facelist_add(o), 1);
        EXPECT_EQ(facelist.keys[0], c.key) << c.depth;
    }
}

TEST_F(FaceListTest, DrawsFarToNearAndLaterListedFirstOnEqualKeys)
{
    // Drawing an empty list issues no polygon.
    facelist_draw();
    EXPECT_TRUE(fake_drawn.empty());

    // Faces 0 to 3, each on its own corners shifted i pixels right, with keys 25, 75, 75, 50.
    std::vector<int32_t> xy, z, faces;
    const int32_t zsum[] = {-100, -300, -300, -200};
    for (int i = 0; i < 4; i++) {
        xy.insert(xy.end(), {i, 0, i + 10, 0, i, 10});
        z.insert(z.end(), {zsum[i], 0, 0});
        faces.insert(faces.end(), {3 * i, 3 * i + 1, 3 * i + 2, -1});
    }
    object3d *o = keep(screen_object(xy, z, faces, 0));
    ASSERT_EQ(facelist_add(o), 4);
    // Keys are the z sums over 4, giving 25, 75, 75 and 50. Faces draw from the largest key down,
    // and of the two 75s face 2, listed later, goes first. The second draw repeats the same four
    // faces, so drawing does not empty the list.
    facelist_draw();
    facelist_draw();
    ASSERT_EQ(fake_drawn.size(), 8u);
    const int32_t first_x[] = {2, 1, 3, 0};  // faces 2, 1, 3, 0 by their first corner
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(fake_drawn[i].verts[0].x, first_x[i % 4] * 256) << i;
    EXPECT_EQ(fake_mode_calls, std::vector<int32_t>{0});  // set once: the word never changes
}

TEST_F(FaceListTest, QuadrilateralsAndTwoSidedBackFaces)
{
    texture t[4];
    // Each face takes four entries. Face 0 is the quad 0, 1, 2, 3, and face 1 is the triangle 2,
    // 1, 0, whose -1 ends it after three corners. Mode 140 is the two-sided bit plus mode 12.
    object3d *o = keep(screen_object({0, 0, 10, 0, 10, 10, 0, 10}, {-10, -10, -10, -10},
                                     {0, 1, 2, 3, 2, 1, 0, -1}, 140));
    for (int i = 0; i < 4; i++)
        o->tex[i] = &t[i];
    obj_make_normals(o);
    const int32_t rot[] = {100, 200, 0, 300, 400, 0, 500, 600, 0, 700, 800, 0};
    std::copy(rot, rot + 12, o->rot_normals);
    ASSERT_EQ(facelist_add(o), 2);
    // The triangle runs counter-clockwise on screen, so it is listed as a back face with its
    // offset 4 complemented.
    EXPECT_EQ(facelist.words[1], ~4);
    facelist_draw();
    ASSERT_EQ(fake_drawn.size(), 2u);

    const fake_polygon &quad = fake_drawn[1], &back = fake_drawn[0];  // equal keys: later first
    ASSERT_EQ(quad.verts.size(), 4u);
    EXPECT_EQ(quad.verts[3].x, 0);
    EXPECT_EQ(quad.verts[3].y, 10 * 256);
    EXPECT_EQ(quad.verts[3].u, 300);
    // A front face's environment coordinates are 32768 + normal x and 32768 - normal y. The back
    // face below flips both signs.
    EXPECT_EQ(quad.verts[3].env_u, 32768 + 700);
    EXPECT_EQ(quad.verts[3].env_v, 32768 - 800);
    EXPECT_EQ(quad.tex1, &t[0]);
    EXPECT_EQ(quad.tex2, &t[2]);
    EXPECT_EQ(quad.mode, 140);

    // Back face (2, 1, 0) goes out as corners c, b, a = vertices 0, 1, 2, mirrored map.
    ASSERT_EQ(back.verts.size(), 3u);
    const int32_t xs[] = {0, 10, 10};
    for (int j = 0; j < 3; j++) {
        EXPECT_EQ(back.verts[j].x, xs[j] * 256) << j;
        EXPECT_EQ(back.verts[j].u, 100 * j) << j;
        EXPECT_EQ(back.verts[j].env_u, 32768 - rot[3 * j]) << j;
        EXPECT_EQ(back.verts[j].env_v, 32768 + rot[3 * j + 1]) << j;
    }
    // The back face takes texture 1 where the front face takes texture 0. Slot 2 receives texture
    // 2 for both.
    EXPECT_EQ(back.tex1, &t[1]);
    EXPECT_EQ(back.tex2, &t[2]);
}

// Every entry of the per-mode table: which corner words a face of mode k sets and which
// textures go to slots 1 and 2. Each round gives the object new uv, normals and textures,
// so a word or slot that a mode leaves alone still holds an earlier round's value.
TEST_F(FaceListTest, EveryModeSetsItsCornerWordsAndTextures)
{
    struct Expect {
        bool intensity, uv, env;
        int slot1, slot2;
    };
    // Only modes 2, 4, 6, 8, 12 and 16 expect intensity, uv, environment words or textures. Every
    // other mode expects none of them, and mode 1's intensity is checked separately below.
    auto expect_for = [](int k) -> Expect {
        switch (k) {
        case 2: return {true, false, false, -1, -1};
        case 4: return {false, true, false, 0, -1};
        case 6: return {true, true, false, 0, -1};
        case 8: return {false, false, true, 2, -1};
        case 12: return {false, true, true, 0, 2};
        case 16: return {false, true, true, 3, 0};
        default: return {false, false, false, -1, -1};
        }
    };
    light_set_pos(-100000, 0, 0);
    light_set_range(0, 256);
    texture t[32][4];
    object3d *o = keep(screen_object(clockwise, {-10, -10, -10}, {0, 1, 2, -1}));
    obj_make_normals(o);
    for (int k = 0; k < 32; k++) {
        SCOPED_TRACE(k);
        for (int i = 0; i < 4; i++)
            o->tex[i] = &t[k][i];
        for (int v = 0; v < 3; v++) {
            o->uv[2 * v] = 1000 * k + v;
            o->uv[2 * v + 1] = 1000 * k + v + 500;
            o->rot_normals[3 * v] = 100 + k;
            o->rot_normals[3 * v + 1] = 10 * (k + 1) + v;
            o->rot_normals[3 * v + 2] = 0;
        }
        o->mode = k;
        // Both slots are cleared each round, so a mode that sets no texture must leave them null.
        poly_set_texture(nullptr, 1);
        poly_set_texture(nullptr, 2);
        fake_drawn.clear();
        facelist_clear();
        ASSERT_EQ(facelist_add(o), 1);
        facelist_draw();
        ASSERT_EQ(fake_drawn.size(), 1u);
        const fake_polygon &p = fake_drawn[0];
        Expect e = expect_for(k);
        EXPECT_EQ(p.mode, k);
        EXPECT_EQ(p.tex1, e.slot1 < 0 ? nullptr : &t[k][e.slot1]);
        EXPECT_EQ(p.tex2, e.slot2 < 0 ? nullptr : &t[k][e.slot2]);
        for (int v = 0; v < 3; v++) {
            const raster_vertex &r = p.verts[v];
            EXPECT_EQ(r.x, clockwise[2 * v] * 256);
            // Each round's uv and normals include k, so a mode that does not set a word fails the
            // equality, and the comparison with e.uv demands exactly that.
            EXPECT_EQ(r.u == o->uv[2 * v] && r.v == o->uv[2 * v + 1], e.uv) << v;
            EXPECT_EQ(r.env_u == 32768 + o->rot_normals[3 * v] &&
                          r.env_v == 32768 - o->rot_normals[3 * v + 1],
                      e.env)
                << v;
            if (e.intensity) {
                EXPECT_EQ(r.intensity, light_intensity(o, v)) << v;
            }
        }
        if (k == 1) {
            // Mode 1 takes the first corner's intensity shifted right by 8.
            EXPECT_EQ(p.verts[0].intensity, light_intensity(o, 0) >> 8);
        }
    }
}

TEST_F(FaceListTest, ModeWordFlatColourAndDepthWords)
{
    light_set_pos(0, 0, 100000);
    light_set_range(0, 256);
    object3d *o = keep(screen_object(clockwise, {-10, -20, -30}, {0, 1, 2, -1}, 1));
    obj_make_normals(o);
    std::fill(o->rot_normals, o->rot_normals + 9, 0);
    // With the normal pointing along -z, the face is lit straight on.
    o->rot_normals[2] = -1000;  // lit straight on: flat colour 255

    struct Case {
        int32_t mode;
        bool zbuffer;
        int32_t word;
        int32_t depth0;  // depth word of corner 0, or -1 when the mode leaves it
    } cases[] = {
        {1, false, 1, -1},
        {1, true, 33, 10},
        {64, false, 64, 10 * 256},
        {64 + 4, true, 64 + 32 + 4, 10 * 256},
        {32 + 8, true, 32 + 8, 10},  // the z-buffer bit is or-ed in, not added
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        poly_zbuffer_enable(c.zbuffer);
        o->mode = c.mode;
        facelist_clear();
        facelist_add(o);
        fake_drawn.clear();
        fake_mode_calls.clear();
        facelist_draw();
        facelist_draw();
        // Two draws of the same face give one mode call, because the last mode word is remembered
        // between draws.
        EXPECT_EQ(fake_mode_calls, std::vector<int32_t>{c.word});
        ASSERT_EQ(fake_drawn.size(), 2u);
        const raster_vertex &r = fake_drawn[0].verts[0];
        if (c.depth0 >= 0) {
            EXPECT_EQ(r.depth, c.depth0);
        }
        if (c.mode == 1) {
            EXPECT_EQ(r.intensity, 255);
        }
    }
    poly_zbuffer_enable(0);

    // Mode 33 is not the flat word: the intensity word keeps the previous face's value.
    o->mode = 2;
    o->rot_normals[2] = 0;
    o->rot_normals[0] = 1000;  // at a right angle to the light: intensity 0
    facelist_clear();
    facelist_add(o);
    facelist_draw();
    o->mode = 33;
    o->rot_normals[0] = 0;
    o->rot_normals[2] = -1000;
    fake_drawn.clear();
    facelist_draw();
    ASSERT_EQ(fake_drawn.size(), 1u);
    // The intensity of 0 left by the mode 2 face must survive, since mode 33 does not write that
    // word.
    EXPECT_EQ(fake_drawn[0].verts[0].intensity, 0);
}

namespace {

// A camera at (0, -1000, 0) looking at the origin and one triangle that faces it.
class RenderTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A 320x200 target puts the screen centre at (160, 100), which is 40960 and 25600 in
        // 1/256-pixel units.
        poly_set_screen(320, 200, 8);
        poly_zbuffer_enable(0);
        facelist_last_mode = -1;
        ASSERT_EQ(scene_init(&s), 0);
        s.cam_pos[1] = -1000;
        s.cam_target[2] = 0;
        // Read in file order; obj_finish turns it into (0, 2, 1), clockwise on screen.
        tri = mesh_object({0, 0, 0, 100, 0, 0, 0, 0, 100}, {1, 2, 0, -1}, true);
        obj_finish(tri);
        tri->mode = 4;
        scene_add_object(&s, tri);
    }
    void TearDown() override
    {
        scene_free_objects(&s);
        scene_free(&s);
        facelist_clear();
        EXPECT_EQ(leaked(), 0);
    }
    scene s;
    object3d *tri = nullptr;
};

}  // namespace

TEST_F(RenderTest, DrawsVisibleObjectsThroughTheWholePipeline)
{
    scene_next_object(&s);
    scene_render(&s);
    ASSERT_EQ(fake_drawn.size(), 1u);
    const fake_polygon &p = fake_drawn[0];
    ASSERT_EQ(p.verts.size(), 3u);
    // Vertex 0 at the centre, vertex 2 (0, 0, 100) above it, vertex 1 (100, 0, 0) right.
    EXPECT_EQ(p.verts[0].x, 40960);
    EXPECT_EQ(p.verts[0].y, 25600);
    // 100 units at distance 1000 land 40 pixels up (10240) vertically and 48 pixels right (12288)
    // horizontally.
    EXPECT_EQ(p.verts[1].y, 25600 - 10240);
    EXPECT_EQ(p.verts[2].x, 40960 + 12288);
    EXPECT_EQ(p.verts[2].u, 100);
    // scene_render leaves the walk position set by scene_next_object in place.
    EXPECT_NE(s.iter, nullptr);  // the walk position is not touched

    tri->pos[0] = 5000;  // far to the side: culled, nothing drawn
    fake_drawn.clear();
    scene_render(&s);
    // A culled object gets obj_culled as its depth and contributes no faces.
    EXPECT_EQ(tri->depth, obj_culled);
    EXPECT_TRUE(fake_drawn.empty());
}

TEST_F(RenderTest, FailedCullDrawsNothingStale)
{
    scene_render(&s);
    ASSERT_EQ(fake_drawn.size(), 1u);
    fake_drawn.clear();
    // Makes the next fake allocation fail. The render must then draw nothing and leave the list
    // empty, rather than drawing the previous frame's faces.
    fake_alloc_fail_at = fake_alloc_calls + 1;
    scene_render(&s);
    EXPECT_TRUE(fake_drawn.empty());
    EXPECT_EQ(facelist.count, 0);
}

TEST_F(RenderTest, NearVerticesDropTheirFaces)
{
    // The object passes the cull, but vertices this close are marked as near, so its face is
    // dropped and nothing is drawn.
    tri->pos[1] = -995;  // 5 units before the camera
    scene_render(&s);
    EXPECT_NE(tri->depth, obj_culled);
    EXPECT_TRUE(fake_drawn.empty());
}
