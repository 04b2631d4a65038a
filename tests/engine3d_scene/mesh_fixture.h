// Small meshes and objects for the engine tests.
#pragma once
#include <cstdint>
#include <vector>

#include "engine3d/scene.h"
#include "fake_engine.h"

// An allocated object with the given vertex triples and face quadruples, not finished:
// corners stay in the order given. uv, when asked for, is filled with 100 x vertex number.
inline object3d *mesh_object(const std::vector<int32_t> &verts, const std::vector<int32_t> &faces,
                             bool uv = false)
{
    object3d *o = obj_alloc((int32_t)verts.size() / 3, (int32_t)faces.size() / 4, uv);
    for (size_t i = 0; i < verts.size(); i++)
        o->verts[i] = verts[i];
    for (size_t i = 0; i < faces.size(); i++)
        o->faces[i] = faces[i];
    for (int32_t i = 0; uv && i < o->nverts; i++) {
        o->uv[2 * i] = 100 * i;
        o->uv[2 * i + 1] = 100 * i + 1;
    }
    return o;
}

// The reference triangle in the xy plane, as a reader hands it to obj_finish.
inline object3d *mesh_triangle()
{
    return mesh_object({0, 0, 0, 100, 0, 0, 0, 100, 0}, {2, 1, 0, -1});
}

// Starts each test with clean recordings and notes the live heap blocks, so a test can check
// that everything it made has gone again.
class EngineTest : public testing::Test {
protected:
    void SetUp() override
    {
        fake_reset();
        baseline_blocks = fake_live_blocks;
    }
    int leaked() const { return fake_live_blocks - baseline_blocks; }
    int baseline_blocks = 0;
};
