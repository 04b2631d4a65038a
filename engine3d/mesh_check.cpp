// Checks that readers of outside bytes make before handing a mesh to the engine.
#include "engine3d/mesh_check.h"

// Squares in unsigned 64 bits: three squares of 32-bit values (each below 2^62) cannot wrap.
int32_t obj_verts_fit(const object3d *o)
{
    for (int32_t i = 0; i < 3 * o->nverts; i += 3) {
        uint64_t sq = 0;
        for (int k = 0; k < 3; k++) {
            int64_t c = o->verts[i + k];
            sq += (uint64_t)(c * c);
        }
        if (sq >= (uint64_t)1 << 31)
            return 0;
    }
    return 1;
}
