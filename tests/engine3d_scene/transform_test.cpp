// Camera matrix modes, culling, the per-object transform and projection to 24.8.
#include <gtest/gtest.h>

#include "engine3d/facelist.h"
#include "engine3d/light.h"
#include "engine3d/mat.h"
#include "engine3d/transform.h"
#include "mesh_fixture.h"

namespace {

// A scene whose camera matrix is the identity: camera space is world space less cam_pos.
class CullTest : public EngineTest {
protected:
    // scene_init must succeed before the fields are set. Mode 1 with all three angles at 0 builds
    // the camera matrix from angles (see CameraMatrixFollowsTheMode), so only cam_pos moves the
    // view.
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(scene_init(&s), 0);
        s.cam_mode = 1;
        s.cam_angle[0] = s.cam_angle[1] = s.cam_angle[2] = 0;
    }
    // Objects are freed before the scene, and leaked() must then be 0. A test that takes an object
    // out of the scene therefore has to obj_free it itself.
    void TearDown() override
    {
        scene_free_objects(&s);
        scene_free(&s);
        EXPECT_EQ(leaked(), 0);
    }
    // Builds an empty mesh at the given position and radius and registers it, so scene_cull sees
    // it. Anything still registered at teardown is released by scene_free_objects.
    object3d *add(int32_t x, int32_t y, int32_t z, int32_t radius)
    {
        object3d *o = mesh_object({}, {});
        o->pos[0] = x;
        o->pos[1] = y;
        o->pos[2] = z;
        o->radius = radius;
        scene_add_object(&s, o);
        return o;
    }
    scene s;
};

}  // namespace

// Each case is culled on its own: added, culled, then removed and freed before the next case. A
// kept object's depth is its distance in front of the camera, -z; a dropped one reads obj_culled.
TEST_F(CullTest, KeepsObjectsInsideTheWidenedPyramid)
{
    struct Case {
        int32_t x, y, z, focal;
        bool visible;
    } cases[] = {
        {361, 0, -1000, 256, true},   // 3 x (361 - 23) = 1014 <= 1016
        {362, 0, -1000, 256, false},  // 1017 > 1016
        {-362, 0, -1000, 256, false},
        {0, 277, -1000, 256, true},   // 4 x (277 - 23) = 1016
        {0, -278, -1000, 256, false},
        {0, 0, 85, 256, true},        // behind the camera, within the radius margin
        {0, 0, 86, 256, false},
        {0, 100000, -1000, 63, true}, // focal 63: ff = 0, no vertical limit
        {0, 0, -5, 256, true},        // nearer than the near distance: kept, dropped per face
    };
    std::vector<object3d *> objs;
    for (const Case &c : cases) {
        // The focal length is set per case because the side limits depend on it, as the focal-63
        // case shows.
        s.cam_focal = c.focal;
        object3d *o = add(c.x, c.y, c.z, 16);
        ASSERT_EQ(scene_cull(&s), 0);
        // For example z = -1000 gives depth 1000 when kept, and z = 85 would give -85.
        EXPECT_EQ(o->depth, c.visible ? -c.z : obj_culled) << c.x << "," << c.y << "," << c.z;
        // The object is unregistered before it is freed, so the scene never holds a freed pointer.
        scene_remove_object(&s, o);
        obj_free(o);
    }
}

TEST_F(CullTest, UsesCameraPositionAndMatrixAndClearsTheFaceList)
{
    // With the camera moved to x = 1000, `ahead` lies straight in front at depth 500. `beside`
    // lies 2000 to the side at the same depth, far outside the pyramid.
    s.cam_pos[0] = 1000;
    object3d *ahead = add(1000, 0, -500, 16);
    object3d *beside = add(-1000, 0, -500, 16);
    // Both face-list fields are made nonzero so the test can show that a successful cull resets
    // them.
    facelist.count = 7;
    facelist_keymode = 1;
    ASSERT_EQ(scene_cull(&s), 0);
    EXPECT_EQ(ahead->depth, 500);
    EXPECT_EQ(beside->depth, obj_culled);
    EXPECT_EQ(facelist.count, 0);
    EXPECT_EQ(facelist_keymode, 0);

    // Turned half a turn about y, the camera faces the other way.
    s.cam_angle[1] = 512;
    // After the half turn, `ahead` is 500 behind the camera, well past the radius margin, so it is
    // culled.
    ASSERT_EQ(scene_cull(&s), 0);
    EXPECT_EQ(ahead->depth, obj_culled);
}

TEST_F(CullTest, EmptySceneClearsAndFailedCullChangesNothing)
{
    // Even with no objects, a cull returns 0 and empties the face list.
    facelist.count = 3;
    EXPECT_EQ(scene_cull(&s), 0);
    EXPECT_EQ(facelist.count, 0);

    object3d *o = add(0, 0, -1000, 16);
    o->depth = 1234;
    facelist.count = 3;
    // The next allocation fails. The cull then returns 1 and leaves both the object's depth and
    // the face list exactly as they were.
    fake_alloc_fail_at = fake_alloc_calls + 1;
    EXPECT_EQ(scene_cull(&s), 1);
    EXPECT_EQ(o->depth, 1234);
    EXPECT_EQ(facelist.count, 3);
    // The failed cull left the hand-set count of 3 in place, so it is cleared here.
    facelist_clear();
}

TEST_F(EngineTest, CameraMatrixFollowsTheMode)
{
    scene s;
    ASSERT_EQ(scene_init(&s), 0);
    s.cam_pos[0] = 10;
    s.cam_pos[1] = -20;
    s.cam_target[0] = 300;
    s.cam_target[1] = 400;
    s.cam_target[2] = -5;
    s.cam_angle[0] = 40;
    s.cam_angle[1] = 0;
    s.cam_angle[2] = 300;
    // The out-of-range modes -1 and 99 must behave like the angle modes.
    for (int32_t mode : {0, 1, 2, 3, -1, 99}) {
        SCOPED_TRACE(mode);
        s.cam_mode = mode;
        scene_camera_matrix(&s);
        double got[9];
        // The copy is needed because the reference call below overwrites mat_current.
        std::copy(mat_current, mat_current + 9, got);
        if (mode == 0) {
            // The direction is target minus position: (300 - 10, 400 + 20, -5 - 0). So scene_init
            // leaves cam_pos[2] at 0, and the roll is cam_angle[2] scaled by mat_angle_unit.
            mat_look_dir(290, 420, -5, 300 * mat_angle_unit);
        } else if (mode == 2) {
            vec3d a = {300, 400, -5}, b = {40, 0, 300};
            mat_from_vectors(&a, &b);
        } else {
            mat_from_angles(40, 0, 300);
        }
        for (int i = 0; i < 9; i++)
            EXPECT_EQ(got[i], mat_current[i]) << i;
    }
    EXPECT_EQ(s.cam_target[0], 300);  // the vectors mode normalises copies
    EXPECT_EQ(s.cam_angle[2], 300);
    scene_free(&s);
}

// Screen coordinates are 24.8 fixed point, and the optical axis lands on (w/2, h/2). For 320 by
// 240 that is (40960, 30720). Positive camera y moves up the screen, towards 0.
TEST(VecProject, MapsCameraSpaceTo24Dot8)
{
    struct Case {
        int32_t x, y, z, w, h, f;
        int32_t sx, sy, z_after;
    } cases[] = {
        {0, 0, -1000, 320, 240, 256, 40960, 30720, -1000},
        {100, 0, -300, 320, 240, 256, 81920, 30720, -300},   // right edge
        {0, 75, -300, 320, 240, 256, 40960, 0, -300},        // top edge
        {0, 0, -11, 320, 240, 256, 40960, 30720, -11},
        {10, 0, -10, 320, 240, 256, 40960 + 122880, 30720, 0x2000000},  // at the near distance
        {10, 0, 50, 320, 240, 256, 40960 + 122880, 30720, 0x2000000},   // behind: depth 10
        {-257, 0, -768, 1, 1, 1, 0, 128, -768},               // -0.5 truncates to 0
        {0, 2570, -40, 1, 1, 1, 128, 0, -40},                 // -0.5 truncates to 0
        {1000000, -1000000, -11, 640, 480, 256, INT32_MAX, INT32_MAX, -11},  // saturates
        {-1000000, 1000000, -11, 640, 480, 256, INT32_MIN, INT32_MIN, -11},
    };
    for (const Case &c : cases) {
        int32_t cam[3] = {c.x, c.y, c.z}, scr[2];
        // The call processes one vector, writes the screen pair and may rewrite cam[2], which the
        // z_after column checks.
        vec_project(1, cam, scr, c.w, c.h, c.f);
        EXPECT_EQ(scr[0], c.sx) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(scr[1], c.sy) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(cam[2], c.z_after);
    }
}

TEST(VecTranslate, AddsWithWrapAround)
{
    int32_t v[6] = {1, 2, 3, INT32_MAX, INT32_MIN, 0};
    // Each of the two vectors gets (1, -1, -5). INT32_MAX + 1 wraps to INT32_MIN and INT32_MIN - 1
    // wraps to INT32_MAX.
    vec_translate(2, v, 1, -1, -5);
    const int32_t want[6] = {2, 1, -2, INT32_MIN, INT32_MAX, -5};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(v[i], want[i]);
    // A count of 0 touches nothing, so v[0] keeps its 2.
    vec_translate(0, v, 100, 100, 100);
    EXPECT_EQ(v[0], 2);
}

// Camera at (0, -1000, 0) looking at the origin: world x stays x, world z is up, depth is
// world y + 1000.
TEST_F(EngineTest, TransformRotatesTranslatesAndProjects)
{
    scene s;
    ASSERT_EQ(scene_init(&s), 0);
    s.cam_pos[1] = -1000;
    s.cam_target[2] = 0;
    // The screen is 320 wide, so the centre column in 24.8 is 160 x 256 = 40960, as checked below.
    poly_set_screen(320, 200, 8);
    object3d *o = mesh_object({100, 0, 0, 0, 0, 50}, {});
    obj_make_normals(o);
    // Only the first normal's x is set, which fixes the normal the expected values rotate.
    o->normals[0] = 1000;
    o->pos[2] = 50;
    o->angle[2] = 256;  // a quarter turn about z: (100, 0, 0) becomes (0, -100, 0)
    const int32_t sentinel = 4242;

    for (int32_t mode : {4, 64, 128, 1, 2, 8, 16}) {
        SCOPED_TRACE(mode);
        o->mode = mode;
        // The sentinel is refilled on each pass, so a mode that skips normals leaves it in place.
        o->rot_normals[0] = o->rot_normals[1] = o->rot_normals[2] = sentinel;
        // obj_rotate applies the quarter turn first; scene_transform_object then works from the
        // rotated vertices.
        obj_rotate(o);
        scene_transform_object(&s, o);
        // Vertex 0: rotated (0, -100, 0), at world (0, -100, 50), camera (0, 50, -900).
        EXPECT_EQ(o->cam_verts[0], 0);
        EXPECT_EQ(o->cam_verts[1], 50);
        EXPECT_EQ(o->cam_verts[2], -900);
        EXPECT_EQ(o->screen_verts[0], 40960);
        EXPECT_EQ(o->screen_verts[1], 19911);  // 25600 - 102400 x 50 / 900, truncated
        // 27 is 1 | 2 | 8 | 16. So of the modes tried, 1, 2, 8 and 16 expect rotated normals,
        // while 4, 64 and 128 expect the sentinel.
        if (mode & 27) {
            // Normal (1000, 0, 0) turns to (0, -1000, 0), then the camera makes it (0, 0, 1000).
            EXPECT_EQ(o->rot_normals[0], 0);
            EXPECT_EQ(o->rot_normals[1], 0);
            EXPECT_EQ(o->rot_normals[2], 1000);
        } else {
            EXPECT_EQ(o->rot_normals[0], sentinel);
        }
    }
    obj_free(o);
    scene_free(&s);
}
