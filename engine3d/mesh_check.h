// Checks that readers of outside bytes make before handing a mesh to the engine.
#pragma once
#include <cstdint>

#include "engine3d/scene.h"

// 1 when every vertex keeps x^2 + y^2 + z^2 below 2^31, which the engine's radius and
// normal arithmetic rely on; 0 otherwise.
int32_t obj_verts_fit(const object3d *o);
