// The orbit and shadow scenes' 3DS files: objects, counts, closure, winding and size through
// our reader, and the same names and counts through a third-party reader (assimp).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "assets/assets.h"
#include "tests/assimp_dump.h"
#include "engine3d/facelist.h"
#include "engine3d/raster/poly.h"
#include "engine3d/scene.h"
#include "engine3d/transform.h"
#include "engine3d/t3ds.h"

namespace {

// Where outward is measured from: the object's centre, or (torus) the tube's centre line.
enum class centre { origin, ring };

struct mesh_rule {
    const char *object;   // the name as our reader keeps it (9 characters)
    int32_t nverts, nfaces;
    bool uv;
    int boundary_edges;   // 0: closed
    centre from;
    int32_t min_radius, max_radius;   // world units
};

struct mesh_file_rule {
    const char *file;
    const asset_ref *asset;
    std::vector<mesh_rule> objects;
};

const mesh_file_rule mesh_files[] = {
    {"mesh_orbit",
     &mesh_orbit,
     {{"Object01", 8, 12, false, 0, centre::origin, 1300, 2600},
      {"Object02", 130, 256, true, 0, centre::origin, 1300, 2600},
      {"Object03", 36, 72, false, 0, centre::ring, 1300, 2600}}},
    {"mesh_shadow_receiver", &mesh_shadow_receiver, {{"Object03", 270, 516, false, 22, centre::origin, 10000, 15000}}},
    {"mesh_shadow_caster", &mesh_shadow_caster, {{"piikkipal", 202, 400, true, 0, centre::origin, 2500, 4100}}},
    {"mesh_box", &mesh_box, {{"Object01", 8, 12, false, 0, centre::origin, 100, 6000}}},
};

struct loaded {
    scene s;
    loaded() { scene_init(&s); }
    ~loaded()
    {
        scene_free_objects(&s);
        scene_free(&s);
    }
    std::vector<object3d *> objects()
    {
        std::vector<object3d *> out;
        for (scene_node *n = *s.head; n; n = n->next)
            out.push_back(n->object);
        return out;
    }
};

TEST(OrbitShadowMeshes, CountsNamesAndMappingThroughOurReader)
{
    for (const mesh_file_rule &f : mesh_files) {
        SCOPED_TRACE(f.file);
        loaded l;
        ASSERT_EQ(t3ds_load_meshes(*f.asset, &l.s), 0);
        std::vector<object3d *> o = l.objects();
        ASSERT_EQ(o.size(), f.objects.size());
        for (size_t i = 0; i < o.size(); i++) {
            const mesh_rule &r = f.objects[i];
            EXPECT_STREQ(o[i]->name, r.object);
            EXPECT_EQ(o[i]->nverts, r.nverts);
            EXPECT_EQ(o[i]->nfaces, r.nfaces);
            EXPECT_EQ(o[i]->uv != nullptr, r.uv);
            EXPECT_GE(o[i]->radius, r.min_radius) << r.object;
            EXPECT_LE(o[i]->radius, r.max_radius) << r.object;
        }
    }
}

// Every edge of a closed mesh is used once in each direction; an open one has its boundary
// edges used once. Every vertex belongs to a face.
TEST(OrbitShadowMeshes, ClosedWhereTheyMustBe)
{
    for (const mesh_file_rule &f : mesh_files) {
        loaded l;
        ASSERT_EQ(t3ds_load_meshes(*f.asset, &l.s), 0);
        std::vector<object3d *> o = l.objects();
        for (size_t i = 0; i < o.size(); i++) {
            SCOPED_TRACE(std::string(f.file) + " " + f.objects[i].object);
            std::map<std::pair<int, int>, int> directed;
            std::vector<int> used(o[i]->nverts, 0);
            for (int32_t k = 0; k < o[i]->nfaces; k++) {
                const int32_t *c = o[i]->faces + 4 * k;
                for (int e = 0; e < 3; e++) {
                    directed[{c[e], c[(e + 1) % 3]}]++;
                    used[c[e]]++;
                }
            }
            int boundary = 0;
            for (const auto &[edge, n] : directed) {
                EXPECT_EQ(n, 1) << edge.first << "-" << edge.second;   // consistent winding
                boundary += directed.count({edge.second, edge.first}) == 0;
            }
            EXPECT_EQ(boundary, f.objects[i].boundary_edges);
            for (int32_t v = 0; v < o[i]->nverts; v++)
                EXPECT_GT(used[v], 0) << "vertex " << v;
        }
    }
}

// Outward direction at a point of the surface: away from the centre, or (torus) from the
// nearest point of the tube's centre line.
void outward(const mesh_rule &r, const object3d *o, const double *p, double *out)
{
    double c[3] = {0, 0, 0};
    if (r.from == centre::ring) {
        double ring = 0;
        for (int32_t v = 0; v < o->nverts; v++)
            ring += std::hypot(o->verts[3 * v], o->verts[3 * v + 1]) / o->nverts;
        double h = std::hypot(p[0], p[1]);
        c[0] = p[0] * ring / h;
        c[1] = p[1] * ring / h;
    }
    for (int k = 0; k < 3; k++)
        out[k] = p[k] - c[k];
}

// The face's plane normal (p1 - p0) x (p2 - p0) in the engine's corner order, and its centroid.
void face_geometry(const object3d *o, int32_t k, double *n, double *mid)
{
    const int32_t *f = o->faces + 4 * k;
    const int32_t *a = o->verts + 3 * f[0], *b = o->verts + 3 * f[1], *c = o->verts + 3 * f[2];
    double u[3], w[3];
    for (int i = 0; i < 3; i++) {
        u[i] = (double)b[i] - a[i];
        w[i] = (double)c[i] - a[i];
        mid[i] = ((double)a[i] + b[i] + c[i]) / 3;
    }
    n[0] = u[1] * w[2] - u[2] * w[1];
    n[1] = u[2] * w[0] - u[0] * w[2];
    n[2] = u[0] * w[1] - u[1] * w[0];
}

// The files hold every face counter-clockwise seen from outside; the reader reverses the
// corners, so in the engine every face's plane normal points inwards (the light and the
// facing test are built on that). Seen through the engine's camera from two sides, every
// face the face list takes as a front face has its outside towards the camera.
TEST(OrbitShadowMeshes, WoundAsTheEngineExpects)
{
    poly_set_screen(320, 240, 8);
    for (const mesh_file_rule &f : mesh_files) {
        // Two directions, at four times the largest radius allowed, so faces span pixels.
        for (const double *dir : {(const double[3]){0.4, -0.8, 0.3}, (const double[3]){-0.9, 0.2, -0.4}}) {
            int32_t cam[3];
            for (int c = 0; c < 3; c++)
                cam[c] = (int32_t)(dir[c] * 4 * f.objects[0].max_radius);
            loaded l;
            ASSERT_EQ(t3ds_load_meshes(*f.asset, &l.s), 0);
            for (int c = 0; c < 3; c++) {
                l.s.cam_pos[c] = cam[c];
                l.s.cam_target[c] = 0;
            }
            std::vector<object3d *> o = l.objects();
            ASSERT_EQ(scene_cull(&l.s), 0);
            for (size_t i = 0; i < o.size(); i++) {
                SCOPED_TRACE(std::string(f.file) + " " + f.objects[i].object);
                const mesh_rule &r = f.objects[i];
                for (int32_t k = 0; k < o[i]->nfaces; k++) {
                    double n[3], mid[3], out[3];
                    face_geometry(o[i], k, n, mid);
                    outward(r, o[i], mid, out);
                    ASSERT_LT(n[0] * out[0] + n[1] * out[1] + n[2] * out[2], 0) << "face " << k;
                }
                o[i]->pos[0] = o[i]->pos[1] = o[i]->pos[2] = 0;
                obj_rotate(o[i]);
                scene_transform_object(&l.s, o[i]);
                facelist_clear();
                int32_t listed = facelist_add(o[i]);
                EXPECT_GT(listed, o[i]->nfaces / 4);
                for (int32_t j = 0; j < listed; j++) {
                    int32_t k = facelist.words[j] / 4;
                    double n[3], mid[3];
                    face_geometry(o[i], k, n, mid);
                    // Cosine between the outside and the direction to the camera; faces at the
                    // silhouette may tip either way by the facing test's whole-pixel rounding.
                    double view = 0, nn = 0, dd = 0;
                    for (int c = 0; c < 3; c++) {
                        view += -n[c] * (cam[c] - mid[c]);
                        nn += n[c] * n[c];
                        dd += (cam[c] - mid[c]) * (cam[c] - mid[c]);
                    }
                    EXPECT_GT(view / std::sqrt(nn * dd), -0.1) << "face " << k;
                }
            }
            facelist_clear();
        }
    }
}

TEST(OrbitShadowMeshes, AssimpReadsTheSameNamesAndCounts)
{
    if (!assimp_installed())
        GTEST_SKIP() << "assimp is not installed";
    for (const mesh_file_rule &f : mesh_files) {
        SCOPED_TRACE(f.file);
        std::vector<third_party_mesh> theirs;
        ASSERT_TRUE(assimp_read_meshes(f.asset->data, f.asset->size, &theirs));
        ASSERT_EQ(theirs.size(), f.objects.size());
        for (size_t i = 0; i < theirs.size(); i++) {
            EXPECT_EQ(theirs[i].name.substr(0, 9), f.objects[i].object);
            EXPECT_EQ(theirs[i].nverts, f.objects[i].nverts) << f.objects[i].object;
            EXPECT_EQ(theirs[i].nfaces, f.objects[i].nfaces) << f.objects[i].object;
        }
    }
}

} // namespace
