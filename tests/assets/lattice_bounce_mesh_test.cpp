// The meshes of the lattice and the bounce: counts through our reader and through assimp, the
// ball's size against the floor line, and the lattice's camera path sampled densely.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "engine3d/kf_camera.h"
#include "engine3d/t3ds.h"
#include "tests/assimp_dump.h"

namespace {

struct mesh_counts {
    std::string name;
    int nverts, nfaces;
    bool uv;
};

struct loaded_scene {
    scene s{};
    loaded_scene() { scene_init(&s); }
    ~loaded_scene()
    {
        scene_free_objects(&s);
        scene_free(&s);
    }
    std::vector<object3d *> objects()
    {
        std::vector<object3d *> all;
        for (scene_node *n = *s.head; n; n = n->next)
            all.push_back(n->object);
        return all;
    }
};

struct mesh_case {
    const char *name;
    const asset_ref *ref;
    mesh_counts counts;
};

const mesh_case lb_meshes[] = {
    {"mesh_lattice", &mesh_lattice, {"Object03", 24, 24, false}},
    {"mesh_box", &mesh_box, {"Object01", 8, 12, false}},
    {"mesh_bounce_ball", &mesh_bounce_ball, {"Object", 408, 812, true}},
    {"mesh_bounce_hopper", &mesh_bounce_hopper, {"Object01", 130, 256, true}},
};

TEST(LatticeBounceMeshes, LoadWithTheirCounts)
{
    for (const mesh_case &m : lb_meshes) {
        SCOPED_TRACE(m.name);
        loaded_scene ls;
        ASSERT_EQ(t3ds_load_meshes(*m.ref, &ls.s), 0);
        std::vector<object3d *> objs = ls.objects();
        ASSERT_EQ(objs.size(), 1u);
        EXPECT_EQ(std::string(objs[0]->name), m.counts.name);
        EXPECT_EQ(objs[0]->nverts, m.counts.nverts);
        EXPECT_EQ(objs[0]->nfaces, m.counts.nfaces);
        EXPECT_EQ(objs[0]->uv != nullptr, m.counts.uv);
        // One winding throughout: every vertex normal of these convex meshes leans the same
        // way against its position (the engine's front faces make them lean inwards).
        if (m.ref != &mesh_lattice)
            for (int v = 0; v < objs[0]->nverts; v++) {
                const int32_t *p = objs[0]->verts + 3 * v, *n = objs[0]->normals + 3 * v;
                ASSERT_LT((int64_t)p[0] * n[0] + (int64_t)p[1] * n[1] + (int64_t)p[2] * n[2], 0) << v;
            }
    }
}

TEST(LatticeBounceMeshes, AssimpAgreesOnCounts)
{
    if (!assimp_installed())
        GTEST_SKIP() << "assimp is not installed";
    for (const mesh_case &m : lb_meshes) {
        SCOPED_TRACE(m.name);
        std::vector<third_party_mesh> theirs;
        ASSERT_TRUE(assimp_read_meshes(m.ref->data, m.ref->size, &theirs));
        ASSERT_EQ(theirs.size(), 1u); // one mesh
        EXPECT_EQ(theirs[0].nverts, m.counts.nverts);
        EXPECT_EQ(theirs[0].nfaces, m.counts.nfaces);
        EXPECT_EQ(theirs[0].name, m.counts.name);
    }
}

// At rest the ball's centre stands at y = 420; seen from (0, 0, 16000) towards (0, 1000, 128)
// its lowest point must project onto the floor line (row 155), give or take a few rows.
TEST(LatticeBounceMeshes, RestingBallMeetsTheFloorLine)
{
    loaded_scene ls;
    ASSERT_EQ(t3ds_load_meshes(mesh_bounce_ball, &ls.s), 0);
    object3d *ball = ls.objects()[0];
    double lowest = 1e9;
    double dy = 1000, dz = 128 - 16000, len = std::hypot(dy, dz);
    for (int v = 0; v < ball->nverts; v++) {
        // Any spin: the lowest point of the sphere of the vertex's radius.
        const int32_t *p = ball->verts + 3 * v;
        double r = std::sqrt((double)p[0] * p[0] + (double)p[1] * p[1] + (double)p[2] * p[2]);
        lowest = std::min(lowest, 420 - r);
    }
    // Camera space of the point (890, lowest, 0): depth along the view, height across it.
    double py = lowest, pz = -16000;
    double depth = (py * dy + pz * dz) / len, up = (py * -dz + pz * dy) / len;
    double row = 120 - 480 * up / depth;
    EXPECT_NEAR(row, 155, 4);
}

// The reader's track, evaluated as the effect does: camera at -3 times the position.
struct path_sample {
    double cam[3], target[3];
};

path_sample sample(const kf_camera_track &track, double percent)
{
    scene s{};
    EXPECT_EQ(kf_camera_eval(&s, &track, percent), 0);
    path_sample p;
    for (int i = 0; i < 3; i++) {
        p.cam[i] = -3.0 * s.cam_pos[i];
        p.target[i] = s.cam_target[i];
    }
    return p;
}

// Distance from a point to the nearest surface of the lattice's bars: square tubes of the
// cell's half-width along every grid line of the 7 x 7 x 7 lattice at 8,500 spacing.
double bar_distance(const double c[3], double half_width)
{
    double best = 1e30;
    for (int axis = 0; axis < 3; axis++) {
        double d2 = 0;
        for (int j : {(axis + 1) % 3, (axis + 2) % 3}) {
            double g = std::clamp(std::round(c[j] / 8500), -3.0, 3.0) * 8500;
            double d = std::max(std::fabs(c[j] - g) - half_width, 0.0);
            d2 += d * d;
        }
        best = std::min(best, std::sqrt(d2));
    }
    return best;
}

TEST(LatticeBounceMeshes, CameraPathStaysInsideTheLatticeAndClearOfTheBars)
{
    kf_camera_track track{};
    ASSERT_EQ(t3ds_load_camera_track(mesh_lattice, "Camera01", &track), 0);
    EXPECT_EQ(track.first_frame, 0);
    EXPECT_EQ(track.last_frame, 30);
    ASSERT_EQ(track.pos_count, 17);
    ASSERT_EQ(track.roll_count, 31);
    ASSERT_EQ(track.target_count, 17);
    const int32_t first_pos[3] = {1516, -3212, -2275}, first_target[3] = {-8694, -9655, -4253};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(track.pos_keys[1 + i], first_pos[i]);
        EXPECT_EQ(track.target_keys[1 + i], first_target[i]);
        EXPECT_EQ(track.pos_keys[4 * 16 + 1 + i], first_pos[i]);
        EXPECT_EQ(track.target_keys[4 * 16 + 1 + i], first_target[i]);
    }
    const int32_t key_frames[17] = {0, 2, 4, 7, 9, 10, 13, 15, 17, 19, 20, 22, 24, 25, 27, 28, 30};
    for (int k = 0; k < 17; k++) {
        EXPECT_EQ(track.pos_keys[4 * k], key_frames[k]);
        EXPECT_EQ(track.target_keys[4 * k], key_frames[k]);
    }
    for (int k = 0; k < 31; k++) {
        EXPECT_EQ(track.roll_keys[2 * k], k);
        EXPECT_EQ(track.roll_keys[2 * k + 1], 0);
    }

    loaded_scene ls;
    ASSERT_EQ(t3ds_load_meshes(mesh_lattice, &ls.s), 0);
    object3d *cell = ls.objects()[0];
    double half_width = 0; // the smaller of the two coordinates of each vertex across its tube
    for (int v = 0; v < cell->nverts; v++) {
        const int32_t *p = cell->verts + 3 * v;
        int32_t a[3] = {std::abs(p[0]), std::abs(p[1]), std::abs(p[2])};
        std::sort(a, a + 3);
        half_width = std::max(half_width, (double)a[1]);
    }
    ASSERT_GT(half_width, 200);

    // Every percent the show can ask for, and a finer sweep between them.
    double nearest = 1e30, widest = 0, steepest = 0, closest_target = 1e30;
    for (int step = 0; step <= 300000; step++) {
        path_sample p = sample(track, step / 3000.0);
        nearest = std::min(nearest, bar_distance(p.cam, half_width));
        double d[3], len = 0;
        for (int i = 0; i < 3; i++) {
            widest = std::max(widest, std::fabs(p.cam[i]));
            d[i] = p.target[i] - p.cam[i];
            len += d[i] * d[i];
        }
        len = std::sqrt(len);
        closest_target = std::min(closest_target, len);
        if (len > 0)
            steepest = std::max(steepest, std::fabs(d[2]) / len);
    }
    EXPECT_GE(nearest, 1000);        // clear of every bar surface
    EXPECT_LT(widest, 25500 - 2000); // inside the outer bars
    EXPECT_GE(closest_target, 5000); // never at its target
    EXPECT_LT(steepest, 0.9);        // never looking along the vertical axis

    // Smooth from tick to tick over the whole loop, the step from its last tick back to its
    // first included: the camera moves at most 200 units and turns at most 1 degree.
    double longest_step = 0, widest_turn = 0;
    path_sample before = sample(track, 2999 / 30.0);
    for (int t = 0; t < 3000; t++) {
        path_sample now = sample(track, t / 30.0);
        double step = 0, dot = 0, len_before = 0, len_now = 0;
        for (int i = 0; i < 3; i++) {
            step += (now.cam[i] - before.cam[i]) * (now.cam[i] - before.cam[i]);
            double a = before.target[i] - before.cam[i], b = now.target[i] - now.cam[i];
            dot += a * b, len_before += a * a, len_now += b * b;
        }
        longest_step = std::max(longest_step, std::sqrt(step));
        double turn = std::acos(std::clamp(dot / std::sqrt(len_before * len_now), -1.0, 1.0)) * 180 / M_PI;
        widest_turn = std::max(widest_turn, turn);
        before = now;
    }
    EXPECT_LE(longest_step, 200);
    EXPECT_LE(widest_turn, 1.0);
    std::free(track.pos_keys);
    std::free(track.roll_keys);
    std::free(track.target_keys);
}

} // namespace
