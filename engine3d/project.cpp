// Translation of vertex arrays and perspective projection to 24.8 screen coordinates.
#include "engine3d/fix.h"
#include "engine3d/transform.h"

// Wraps around modulo 2^32, as 32-bit integer sums do.
void vec_translate(int32_t n, int32_t *v, int32_t dx, int32_t dy, int32_t dz)
{
    for (int32_t i = 0; i < n; i++) {
        v[3 * i] = (int32_t)((uint32_t)v[3 * i] + (uint32_t)dx);
        v[3 * i + 1] = (int32_t)((uint32_t)v[3 * i + 1] + (uint32_t)dy);
        v[3 * i + 2] = (int32_t)((uint32_t)v[3 * i + 2] + (uint32_t)dz);
    }
}

// Depth is -z, clamped up to scene_near; a vertex at or before the near distance gets the
// mark z that the face list's depth test drops. x scales by 1.5 W / depth about the centre,
// y by H f / 128 / depth, mirrored so rows grow downward; results are 24.8, truncated
// toward zero and saturated.
void vec_project(int32_t n, int32_t *cam, int32_t *scr, int32_t width, int32_t height, int32_t focal)
{
    double w = width, h = height, f = focal;
    for (int32_t i = 0; i < n; i++) {
        int32_t *p = cam + 3 * i;
        int64_t zc = -(int64_t)p[2];
        if (zc <= scene_near) {
            zc = scene_near;
            p[2] = scene_near_mark;
        }
        scr[2 * i] = fix_trunc(128.0 * w + 384.0 * w * p[0] / (double)zc);
        scr[2 * i + 1] = fix_trunc(128.0 * h - 2.0 * h * f * p[1] / (double)zc);
    }
}
