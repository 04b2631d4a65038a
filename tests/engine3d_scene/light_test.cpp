// The point light's range and intensities, and vertex normals from face normals.
#include <gtest/gtest.h>

#include "engine3d/light.h"
#include "mesh_fixture.h"

namespace {

// One face (0, 1, 2) whose corners carry the given rot_normals; the object sits at pos.
struct LitFace {
    object3d *o;
    explicit LitFace(const std::vector<int32_t> &normals, int32_t mode = 2)
    {
        o = mesh_object({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2, -1});
        obj_make_normals(o);
        std::copy(normals.begin(), normals.end(), o->rot_normals);
        o->mode = mode;
    }
    ~LitFace() { obj_free(o); }
};

}  // namespace

TEST(LightSetRange, SetsBaseMaxAndRangeOrIgnoresNegatives)
{
    struct Case {
        int32_t base, range;
        int32_t want_base, want_max, want_range;
    } cases[] = {
        {0, 256, 0, 65280, 65536},
        {-1, 5, 0, 65280, 65536},
        {5, -1, 0, 65280, 65536},
        {0, 0, 0, -256, 0},
        {128, 1, 32768, 32768, 256},
        {1, 127, 256, 32512, 32512},
    };
    for (const Case &c : cases) {
        light_set_range(c.base, c.range);
        EXPECT_EQ(light_base, c.want_base) << c.base << "," << c.range;
        EXPECT_EQ(light_max, c.want_max) << c.base << "," << c.range;
        EXPECT_EQ(light_range, c.want_range) << c.base << "," << c.range;
    }
}

// The light sits at (0, 0, 1000) and the object at the origin, so D points along -z.
TEST_F(EngineTest, IntensityIsClampedCosineAgainstTheLightDirection)
{
    struct Case {
        int32_t base, range;
        int32_t nx, ny, nz;
        int32_t want;
    } cases[] = {
        {1, 127, 0, 0, -500, 32512},     // along D: 32768 clamped to light_max
        {1, 127, 0, 0, 500, 256},        // against D
        {1, 127, 700, 0, 0, 256},        // at a right angle
        {1, 127, 0, 0, 0, 256},          // zero normal: t = 0, light_base
        {0, 256, 0, 0, -9, 65280},
        {0, 256, 0, 300, -300, 46340},   // 45 degrees: 65536 / sqrt(2), truncated
        {128, 1, 0, 300, -300, 32768},
        {128, 1, 0, 0, 300, 32768},
        {0, 0, 0, 0, -500, 0},           // light_max below light_base: the base wins
    };
    light_set_pos(0, 0, 1000);
    for (const Case &c : cases) {
        LitFace f({c.nx, c.ny, c.nz, 0, 0, 0, 0, 0, 0});
        light_set_range(c.base, c.range);
        EXPECT_EQ(light_intensity(f.o, 0), c.want) << c.nx << "," << c.ny << "," << c.nz;
    }
    EXPECT_EQ(leaked(), 0);
}

TEST_F(EngineTest, IntensityAtTheLightPositionIsTheBase)
{
    LitFace f({0, 0, 1000, 0, 0, 1000, 0, 0, 1000});
    light_set_range(1, 127);
    light_set_pos(0, 0, 0);
    EXPECT_EQ(light_intensity(f.o, 0), 256);
}

// Gouraud reads the one corner's normal; other modes sum the face's first three corners.
TEST_F(EngineTest, FlatModeSumsCornerNormals)
{
    light_set_pos(-1000, 0, 0);  // D along +x
    light_set_range(0, 256);
    LitFace same({500, 0, 500, 500, 0, 500, 500, 0, 500}, 1);
    LitFace one({500, 0, 500, 0, 0, 0, 0, 0, 0}, 2);
    EXPECT_EQ(light_intensity(same.o, 0), 46340);
    EXPECT_EQ(light_intensity(one.o, 0), 46340);

    LitFace mixed({1000, 0, 0, 0, 1000, 0, 0, 0, 0}, 1);
    EXPECT_EQ(light_intensity(mixed.o, 0), 46340);  // (1000, 1000, 0) at 45 degrees
    mixed.o->mode = 2;
    EXPECT_EQ(light_intensity(mixed.o, 0), 65280);  // corner 0 alone: along D
    EXPECT_EQ(light_intensity(mixed.o, 1), 0);      // corner 1 alone: at a right angle
}

TEST_F(EngineTest, IntensityWithoutNormalsIsTheBase)
{
    object3d *o = mesh_object({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2, -1});
    light_set_range(3, 100);
    o->mode = 2;
    EXPECT_EQ(light_intensity(o, 0), 768);
    obj_free(o);
}

TEST_F(EngineTest, VertexNormalsAverageScaledFaceNormals)
{
    const int32_t N = 30976, H = 15488;
    struct Case {
        const char *what;
        std::vector<int32_t> verts, faces, normals;
    } cases[] = {
        {"reference triangle", {0, 0, 0, 100, 0, 0, 0, 100, 0}, {0, 1, 2, -1},
         {0, 0, N, 0, 0, N, 0, 0, N}},
        {"two faces meeting at right angles",
         {0, 0, 0, 0, 100, 0, 0, 0, 100, 100, 0, 0}, {0, 1, 2, -1, 0, 2, 3, -1},
         {H, H, 0, N, 0, 0, H, H, 0, 0, N, 0}},
        {"zero-area face counts in the average; an unused vertex stays zero",
         {0, 0, 0, 100, 0, 0, 0, 100, 0, 5, 5, 5}, {0, 1, 2, -1, 0, 0, 1, -1},
         {0, 0, N / 3, 0, 0, H, 0, 0, N, 0, 0, 0}},
        {"a quadrilateral's fourth corner gets the face normal",
         {0, 0, 0, 100, 0, 0, 100, 100, 0, 0, 100, 0}, {0, 1, 2, 3},
         {0, 0, N, 0, 0, N, 0, 0, N, 0, 0, N}},
        {"scaled components truncate toward zero", {0, 0, 0, 100, -100, 0, 0, 0, 100},
         {0, 1, 2, -1}, {-21903, -21903, 0, -21903, -21903, 0, -21903, -21903, 0}},
        {"a long skinny face is scaled to the same length",
         {0, 0, 0, 100000, 0, 0, 0, 1, 0}, {0, 1, 2, -1},
         {0, 0, N, 0, 0, N, 0, 0, N}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        object3d *o = mesh_object(c.verts, c.faces);
        ASSERT_EQ(obj_make_normals(o), 0);
        for (size_t i = 0; i < c.normals.size(); i++)
            EXPECT_EQ(o->normals[i], c.normals[i]) << "word " << i;
        EXPECT_EQ(*o->normal_shares, 0);
        obj_free(o);
    }
    EXPECT_EQ(leaked(), 0);
}

// Vertex 0 lies in 15 faces facing +z and then one facing -z: only the first 15 count.
TEST_F(EngineTest, VertexNormalAveragesAtMostFifteenFaces)
{
    std::vector<int32_t> faces;
    for (int i = 0; i < 15; i++)
        faces.insert(faces.end(), {0, 1, 2, -1});
    faces.insert(faces.end(), {0, 2, 1, -1});
    object3d *o = mesh_object({0, 0, 0, 100, 0, 0, 0, 100, 0}, faces);
    ASSERT_EQ(obj_make_normals(o), 0);
    for (int v = 0; v < 3; v++)
        EXPECT_EQ(o->normals[3 * v + 2], 30976) << v;
    obj_free(o);
}

// obj_make_normals allocates normals, rot_normals and their count, then two temporaries.
TEST_F(EngineTest, NormalsFailureDropsOnlyUnsharedNormals)
{
    for (int fail = 1; fail <= 5; fail++) {
        SCOPED_TRACE(fail);
        object3d *o = mesh_triangle();
        fake_alloc_fail_at = fake_alloc_calls + fail;
        EXPECT_EQ(obj_make_normals(o), 1);
        EXPECT_EQ(o->normals, nullptr);
        EXPECT_EQ(o->rot_normals, nullptr);
        obj_free(o);
    }
    EXPECT_EQ(leaked(), 0);

    // Normals the object already had alone go too; normals shared with a copy stay.
    scene s;
    ASSERT_EQ(scene_init(&s), 0);
    object3d *src = mesh_triangle();
    obj_finish(src);
    scene_add_object(&s, src);
    fake_alloc_fail_at = fake_alloc_calls + 1;
    EXPECT_EQ(obj_make_normals(src), 1);
    EXPECT_EQ(src->normals, nullptr);

    ASSERT_EQ(obj_make_normals(src), 0);
    object3d *copy = scene_clone_object(&s, src);
    fake_alloc_fail_at = fake_alloc_calls + 1;
    EXPECT_EQ(obj_make_normals(copy), 1);
    EXPECT_EQ(copy->normals, src->normals);
    EXPECT_NE(copy->rot_normals, nullptr);

    // Recomputed through a copy, the shared normals change for the source as well.
    src->normals[2] = 0;
    ASSERT_EQ(obj_make_normals(copy), 0);
    EXPECT_EQ(src->normals[2], 30976);

    scene_free_objects(&s);
    scene_free(&s);
    EXPECT_EQ(leaked(), 0);
}
