// A third-party reader (the assimp command) opens the 3DS files our writer makes and agrees
// with our reader on the objects' names and vertex and face counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine3d/t3ds.h"
#include "tests/assimp_dump.h"
#include "tests/engine3d_load/load_fixture.h"

namespace {

TEST(T3dsAssimp, AgreesOnNamesAndCounts)
{
    if (!assimp_installed())
        GTEST_SKIP() << "assimp is not installed";
    // A box, a pyramid with mapping and a lone triangle; no two vertices alike, so joining
    // identical vertices gives back the vertex lists as written.
    const float box_v[24] = {-3, -3, -3, 3, -3, -3, 3, 3, -3, -3, 3, -3,
                             -3, -3, 3,  3, -3, 3,  3, 3, 3,  -3, 3, 3};
    const uint16_t box_f[36] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    const float pyr_v[12] = {-1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const uint16_t pyr_f[12] = {0, 2, 1, 0, 1, 3, 1, 2, 3, 2, 0, 3};
    const float pyr_uv[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    const float tri_v[9] = {5, 5, 5, 6, 5, 5, 5, 6, 5};
    const uint16_t tri_f[3] = {0, 1, 2};
    const t3dsw_mesh meshes[3] = {{"Boxoftenchars", 8, box_v, 12, box_f, 0, nullptr},
                                  {"Pyramid", 4, pyr_v, 4, pyr_f, 7, pyr_uv},
                                  {"T", 3, tri_v, 1, tri_f, 0, nullptr}};
    const t3dsw_key keys[2] = {{0, {10, 20, 30}}, {30, {10, 20, 30}}};
    const t3dsw_path path = {"Camera01", keys, 2, keys, 1, keys, 2};
    t3dsw_bytes file = t3dsw_file(meshes, 3, &path, 0, 30);

    std::vector<third_party_mesh> theirs;
    ASSERT_TRUE(assimp_read_meshes(file.data(), file.size(), &theirs));

    load_scene ls;
    ASSERT_EQ(t3ds_load_meshes(asset_ref{file.data(), (uint32_t)file.size()}, &ls.s), 0);
    std::vector<object3d *> ours = ls.objects();
    ASSERT_EQ(theirs.size(), ours.size());
    for (size_t i = 0; i < ours.size(); i++) {
        EXPECT_EQ(std::string(ours[i]->name), theirs[i].name.substr(0, 9)) << i;
        EXPECT_EQ(ours[i]->nverts, theirs[i].nverts) << i;
        EXPECT_EQ(ours[i]->nfaces, theirs[i].nfaces) << i;
    }
}

} // namespace
