// Scenes and objects: list walk, copies sharing geometry, freeing in any order, allocation
// failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine3d/facelist.h"
#include "engine3d/scene.h"
#include "mesh_fixture.h"

using SceneTest = EngineTest;

namespace {

// Records every result, nulls included, so the end of the list and the wrap back to the head can
// be seen in order.
std::vector<object3d *> walk(scene *s, int calls)
{
    std::vector<object3d *> got;
    for (int i = 0; i < calls; i++)
        got.push_back(scene_next_object(s));
    return got;
}

}  // namespace

TEST_F(SceneTest, InitSetsCameraDefaultsAndCountsLiveScenes)
{
    scene s;
    // A nonzero fill byte makes every checked field prove that scene_init wrote it.
    std::memset(&s, 0x5a, sizeof s);
    int32_t live = scene_live_count;
    // Set to 1 so the test can show that scene_init resets the face list key mode to 0.
    facelist_keymode = 1;
    ASSERT_EQ(scene_init(&s), 0);
    EXPECT_EQ(facelist_keymode, 0);
    EXPECT_EQ(scene_live_count, live + 1);
    EXPECT_EQ(*s.head, nullptr);
    EXPECT_EQ(s.iter, nullptr);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.cam_angle[0], 0);
    EXPECT_EQ(s.cam_angle[1], 128);
    EXPECT_EQ(s.cam_angle[2], 0);
    EXPECT_EQ(s.cam_target[2], 128);
    EXPECT_EQ(s.cam_pos[0] | s.cam_pos[1] | s.cam_pos[2], 0);
    EXPECT_EQ(s.cam_focal, 256);
    EXPECT_EQ(s.cam_mode, 0);
    EXPECT_EQ(std::count(s.cam_name, s.cam_name + 12, 0), 12);

    // The copy shares the list head and does not raise scene_live_count, so only the original is
    // freed here.
    scene copy;
    ASSERT_EQ(scene_copy(&copy, &s), 0);
    EXPECT_EQ(copy.head, s.head);
    EXPECT_EQ(scene_live_count, live + 1);
    scene_free(&s);
    EXPECT_EQ(scene_live_count, live);
    EXPECT_EQ(leaked(), 0);
}

TEST_F(SceneTest, NullArgumentsAndFailedAllocationsChangeNothing)
{
    scene s;
    int32_t live = scene_live_count;
    EXPECT_EQ(scene_init(nullptr), 1);
    // The very next allocation fails; scene_init then returns 1 and the live count stays
    // unchanged.
    fake_alloc_fail_at = fake_alloc_calls + 1;
    EXPECT_EQ(scene_init(&s), 1);
    EXPECT_EQ(scene_live_count, live);

    ASSERT_EQ(scene_init(&s), 0);
    object3d *o = mesh_triangle();
    EXPECT_EQ(scene_copy(nullptr, &s), 1);
    EXPECT_EQ(scene_copy(&s, nullptr), 1);
    EXPECT_EQ(scene_add_object(nullptr, o), 1);
    EXPECT_EQ(scene_add_object(&s, nullptr), 1);
    // The node allocation fails, so o gets into no list: count and scene_refs stay 0, and obj_free
    // below really releases it.
    fake_alloc_fail_at = fake_alloc_calls + 1;
    EXPECT_EQ(scene_add_object(&s, o), 1);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(o->scene_refs, 0);
    EXPECT_EQ(scene_clone_object(&s, nullptr), nullptr);
    scene_free_objects(nullptr);
    // Null arguments return without effect, so the live count still shows the one scene.
    scene_free(nullptr);
    EXPECT_EQ(scene_live_count, live + 1);

    obj_free(o);
    scene_free(&s);
    EXPECT_EQ(leaked(), 0);
}

TEST_F(SceneTest, WalkReturnsInsertionOrderAndWrapsAfterNull)
{
    scene s;
    ASSERT_EQ(scene_init(&s), 0);
    EXPECT_EQ(walk(&s, 2), (std::vector<object3d *>{nullptr, nullptr}));

    object3d *a = mesh_triangle(), *b = mesh_triangle();
    scene_add_object(&s, a);
    scene_add_object(&s, b);
    object3d *copy = scene_clone_object(&s, a);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(s.count, 3);
    // The clone is appended after b; the walk returns null once at the end and then starts again
    // at a.
    EXPECT_EQ(walk(&s, 6), (std::vector<object3d *>{a, b, copy, nullptr, a, b}));
    scene_rewind(&s);
    EXPECT_EQ(scene_next_object(&s), a);

    scene_free_objects(&s);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(*s.head, nullptr);
    scene_free(&s);
    EXPECT_EQ(leaked(), 0);
}

TEST_F(SceneTest, RemoveUnlinksOnlyTheFirstNodeHoldingTheObject)
{
    scene s;
    ASSERT_EQ(scene_init(&s), 0);
    object3d *a = mesh_triangle(), *b = mesh_triangle(), *stranger = mesh_triangle();
    scene_add_object(&s, a);
    scene_add_object(&s, b);
    // a is added twice, so it is held by two nodes and scene_refs reaches 2.
    scene_add_object(&s, a);
    EXPECT_EQ(a->scene_refs, 2);

    scene_remove_object(&s, stranger);
    EXPECT_EQ(s.count, 3);

    // Only the first node holding a goes, so the order becomes b then a.
    scene_remove_object(&s, a);
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(a->scene_refs, 1);
    EXPECT_EQ(walk(&s, 3), (std::vector<object3d *>{b, a, nullptr}));

    // Removing the node the walk stands on: the walk goes on with the node after it.
    scene_add_object(&s, stranger);
    // The previous walk ended on null, so this call wraps to b.
    EXPECT_EQ(scene_next_object(&s), b);
    EXPECT_EQ(scene_next_object(&s), a);
    scene_remove_object(&s, a);
    EXPECT_EQ(scene_next_object(&s), stranger);

    // An object still in a list is not freed by obj_free.
    obj_free(b);
    EXPECT_EQ(b->scene_refs, 1);

    // Both of a's nodes are gone, so scene_refs is 0 and obj_free releases it; scene_free_objects
    // then frees b and stranger.
    obj_free(a);  // a is in no list now
    scene_free_objects(&s);
    EXPECT_EQ(scene_next_object(&s), nullptr);
    scene_free(&s);
    EXPECT_EQ(leaked(), 0);
}

TEST_F(SceneTest, ObjectInTwoScenesGoesWithTheSecond)
{
    scene first, second;
    ASSERT_EQ(scene_init(&first), 0);
    ASSERT_EQ(scene_init(&second), 0);
    object3d *o = mesh_triangle();
    obj_finish(o);
    scene_add_object(&first, o);
    scene_add_object(&second, o);
    // The snapshot shows that freeing the first scene's objects drops only its node, because the
    // second scene still holds o.
    int blocks = fake_live_blocks;

    scene_free_objects(&first);
    EXPECT_EQ(o->scene_refs, 1);
    EXPECT_EQ(fake_live_blocks, blocks - 1);  // only the node
    EXPECT_EQ(o->verts[3], 100);

    scene_free_objects(&second);
    scene_free(&first);
    scene_free(&second);
    EXPECT_EQ(leaked(), 0);
}

// A source with normals and a chain of two copies, freed in every order: the geometry and
// normals stay readable for the remaining users and go with the last one.
TEST_F(SceneTest, CopiesShareArraysThatGoWithTheLastUser)
{
    // All six freeing orders of the source and its two copies.
    const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto &order : orders) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        scene s;
        ASSERT_EQ(scene_init(&s), 0);
        object3d *objs[3];
        objs[0] = mesh_triangle();
        obj_finish(objs[0]);
        scene_add_object(&s, objs[0]);
        objs[1] = scene_clone_object(&s, objs[0]);
        objs[2] = scene_clone_object(&s, objs[1]);
        ASSERT_NE(objs[2], nullptr);
        // A copy of a copy points at the source's verts and normals, while cam_verts and
        // rot_normals belong to each object. A share count of 2 means two users besides the
        // source; the source alone reads 0.
        EXPECT_EQ(objs[2]->verts, objs[0]->verts);
        EXPECT_EQ(objs[2]->normals, objs[0]->normals);
        EXPECT_NE(objs[2]->cam_verts, objs[1]->cam_verts);
        EXPECT_NE(objs[2]->rot_normals, objs[0]->rot_normals);
        EXPECT_EQ(*objs[0]->geom_shares, 2);
        EXPECT_EQ(*objs[0]->normal_shares, 2);
        EXPECT_EQ(objs[2]->scene_refs, 1);

        for (int k = 0; k < 3; k++) {
            object3d *o = objs[order[k]];
            // The object is removed first so that scene_refs is 0 and obj_free really releases it.
            scene_remove_object(&s, o);
            obj_free(o);
            for (int j = k + 1; j < 3; j++) {
                // These values show the shared arrays are still intact: 100 is vertex 1's x,
                // faces[0] is 0 after obj_finish swapped corners 0 and 2 of (2, 1, 0), and 30976
                // is vertex 0's normal z.
                EXPECT_EQ(objs[order[j]]->verts[3], 100);
                EXPECT_EQ(objs[order[j]]->faces[0], 0);
                EXPECT_EQ(objs[order[j]]->normals[2], 30976);
            }
        }
        scene_free(&s);
        EXPECT_EQ(leaked(), 0);
    }
}

// Every allocation a copy makes (record, cam_verts, screen_verts, rot_normals, node) can
// fail: the result is null, the shared counts are as before and nothing stays allocated.
TEST_F(SceneTest, FailedCopyLeavesNothingBehind)
{
    scene s;
    ASSERT_EQ(scene_init(&s), 0);
    object3d *src = mesh_triangle();
    obj_finish(src);
    scene_add_object(&s, src);
    int blocks = fake_live_blocks;
    for (int fail = 1; fail <= 5; fail++) {
        SCOPED_TRACE(fail);
        // Fails the fail-th allocation from now, one at a time through the five listed above.
        fake_alloc_fail_at = fake_alloc_calls + fail;
        EXPECT_EQ(scene_clone_object(&s, src), nullptr);
        EXPECT_EQ(*src->geom_shares, 0);
        EXPECT_EQ(*src->normal_shares, 0);
        EXPECT_EQ(s.count, 1);
        EXPECT_EQ(fake_live_blocks, blocks);
    }
    // 0 turns failure off; with no scene the clone returns null, frees its copy and puts the share
    // count back.
    fake_alloc_fail_at = 0;
    EXPECT_EQ(scene_clone_object(nullptr, src), nullptr);  // no scene: freed again
    EXPECT_EQ(*src->geom_shares, 0);
    EXPECT_EQ(fake_live_blocks, blocks);

    scene_free_objects(&s);
    scene_free(&s);
    EXPECT_EQ(leaked(), 0);
}

TEST_F(SceneTest, AllocRefusesTooManyFacesAndCleansUpFailures)
{
    // 30000 faces is accepted and 30001 refused, as is a negative vertex count; without uv, uv
    // stays null, and obj_alloc allocates no normals.
    object3d *full = obj_alloc(3, 30000, 0);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->uv, nullptr);
    EXPECT_EQ(full->normals, nullptr);
    EXPECT_EQ(full->rot_normals, nullptr);
    EXPECT_EQ(full->scene_refs, 0);
    obj_free(full);
    EXPECT_EQ(obj_alloc(3, 30001, 0), nullptr);
    EXPECT_EQ(obj_alloc(-1, 1, 0), nullptr);

    // record, count, verts, faces, uv, cam_verts, screen_verts
    for (int fail = 1; fail <= 7; fail++) {
        // With uv requested, obj_alloc makes the seven allocations listed, and each failure must
        // free the earlier ones.
        fake_alloc_fail_at = fake_alloc_calls + fail;
        EXPECT_EQ(obj_alloc(4, 2, 1), nullptr) << fail;
    }
    EXPECT_EQ(leaked(), 0);
}

TEST_F(SceneTest, FinishReversesWindingSetsRadiusAndNormals)
{
    // The second face has a fourth corner. obj_finish swaps corners 0 and 2 and keeps 1 and 3: (0,
    // 1, 2, -1) becomes (2, 1, 0, -1) and (2, 0, 1, 1) becomes (1, 0, 2, 1).
    object3d *o = mesh_object({1, 2, 2, 3, 4, 0, 0, 0, 0}, {0, 1, 2, -1, 2, 0, 1, 1});
    // Only the first ten name bytes are cleared; the eleventh keeps its 'x'.
    std::memset(o->name, 'x', sizeof o->name);
    o->mode = 140;
    o->angle[1] = 9;
    o->pos[2] = 9;
    o->depth = 9;
    obj_finish(o);
    const int32_t faces[] = {2, 1, 0, -1, 1, 0, 2, 1};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(o->faces[i], faces[i]);
    // The radius is the farthest vertex length plus one: (3, 4, 0) has length 5. The same rule
    // gives 101 for the reference triangle and 1 for an empty mesh.
    EXPECT_EQ(o->radius, 6);  // farthest vertex (3, 4, 0)
    EXPECT_EQ(std::count(o->name, o->name + 10, 0), 10);
    EXPECT_EQ(o->name[10], 'x');
    EXPECT_EQ(o->mode, 1);
    EXPECT_EQ(o->angle[1], 0);
    EXPECT_EQ(o->pos[2], 0);
    EXPECT_EQ(o->depth, 0);
    EXPECT_NE(o->normals, nullptr);
    EXPECT_NE(o->rot_normals, nullptr);
    obj_free(o);
    EXPECT_EQ(leaked(), 0);
}

TEST_F(SceneTest, FinishWithoutMemoryForNormalsLeavesThemNull)
{
    object3d *o = mesh_triangle();
    // The first allocation inside obj_finish fails; the winding is still swapped ((2, 1, 0) starts
    // with 0) and the radius is still set.
    fake_alloc_fail_at = fake_alloc_calls + 1;
    obj_finish(o);
    EXPECT_EQ(o->normals, nullptr);
    EXPECT_EQ(o->rot_normals, nullptr);
    EXPECT_EQ(o->faces[0], 0);
    EXPECT_EQ(o->radius, 101);
    obj_free(o);
    EXPECT_EQ(leaked(), 0);
}

TEST_F(SceneTest, RadiusOfDegenerateAndHugeMeshes)
{
    struct Case {
        std::vector<int32_t> verts;
        int32_t radius;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0}, 1},
        {{}, 1},
        {{-3, 0, 4}, 6},
        // 3 x 2^60 overflows 32 bits; formed in 64 bits the radius is sqrt(3) x 2^30 + 1.
        {{1 << 30, 1 << 30, -(1 << 30)}, 1859775394},
    };
    for (const Case &c : cases) {
        object3d *o = mesh_object(c.verts, {});
        obj_finish(o);
        EXPECT_EQ(o->radius, c.radius);
        obj_free(o);
    }
    EXPECT_EQ(leaked(), 0);
}

TEST_F(SceneTest, CenterMovesMeshAboutItsMean)
{
    // The mean (1.5, 2.5, 3.5) truncates to (1, 2, 3), which is subtracted from the vertices and
    // added to pos; with no vertices, pos stays as it was.
    object3d *o = mesh_object({0, 0, 0, 3, 5, 7}, {});
    o->pos[0] = o->pos[1] = o->pos[2] = 10;
    obj_center(o);
    const int32_t verts[] = {-1, -2, -3, 2, 3, 4};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(o->verts[i], verts[i]);
    EXPECT_EQ(o->pos[0], 11);
    EXPECT_EQ(o->pos[1], 12);
    EXPECT_EQ(o->pos[2], 13);
    obj_free(o);

    object3d *empty = mesh_object({}, {});
    empty->pos[0] = 5;
    obj_center(empty);
    EXPECT_EQ(empty->pos[0], 5);
    obj_free(empty);
}

TEST_F(SceneTest, LastLiveSceneFreesTheZBuffer)
{
    // This needs every scene from earlier tests to have been freed.
    ASSERT_EQ(scene_live_count, 0);
    scene a, b;
    ASSERT_EQ(scene_init(&a), 0);
    ASSERT_EQ(scene_init(&b), 0);
    // Freeing a leaves the z-buffer while b is alive; freeing b, the last live scene, disables it
    // once, and a later scene_init does not enable it again.
    poly_zbuffer_enable(1);
    scene_free(&a);
    EXPECT_NE(poly_zbuffer, nullptr);
    EXPECT_EQ(fake_zbuffer_disables, 0);
    scene_free(&b);
    EXPECT_EQ(poly_zbuffer, nullptr);
    EXPECT_EQ(fake_zbuffer_disables, 1);
    ASSERT_EQ(scene_init(&a), 0);
    EXPECT_EQ(scene_live_count, 1);
    EXPECT_EQ(poly_zbuffer, nullptr);
    scene_free(&a);
}
