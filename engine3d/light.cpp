// The point light: its globals and the 8.8 intensity of a vertex or face normal.
#include "engine3d/light.h"

#include <algorithm>
#include <cmath>

#include "engine3d/fix.h"

// The values that light_set_range(0, 256) gives.
int32_t light_pos[3] = {900, 10000, -400};
int32_t light_base = 0;
int32_t light_max = 0xFF00;
int32_t light_range = 0x10000;

void light_set_pos(int32_t x, int32_t y, int32_t z)
{
    light_pos[0] = x;
    light_pos[1] = y;
    light_pos[2] = z;
}

// Negative arguments keep the previous light. A range of 0 makes light_max fall below
// light_base, and the base then wins the clamp.
void light_set_range(int32_t base, int32_t range)
{
    if (base < 0 || range < 0)
        return;
    light_base = base << 8;
    light_max = (int32_t)(((int64_t)base + range - 1) << 8);
    light_range = range << 8;
}

// An object without normals (out of memory at set-up) lights as a zero normal does.
static void light_add_normal(const object3d *o, int32_t vertex, int64_t *n)
{
    if (!o->rot_normals)
        return;
    for (int c = 0; c < 3; c++)
        n[c] += o->rot_normals[3 * vertex + c];
}

// Gouraud modes light the normal of the vertex at word k; other modes the sum of the face's
// first three corner normals. The cosine is taken against the direction from the light to
// the object's origin, whatever camera rotation rot_normals carries.
int32_t light_intensity(const object3d *o, int32_t k)
{
    int64_t n[3] = {0, 0, 0};
    light_add_normal(o, o->faces[k], n);
    if (!(o->mode & 2)) {
        light_add_normal(o, o->faces[k + 1], n);
        light_add_normal(o, o->faces[k + 2], n);
    }
    double d[3], nd[3];
    for (int c = 0; c < 3; c++) {
        d[c] = (double)((int64_t)o->pos[c] - light_pos[c]);
        nd[c] = (double)n[c];
    }
    double p = std::sqrt((nd[0] * nd[0] + nd[1] * nd[1] + nd[2] * nd[2]) *
                         (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
    // A zero normal, or the origin exactly at the light, has no cosine: it takes t = 0 and
    // so lights at light_base.
    double t = 0;
    if (p != 0)
        t = (nd[0] * d[0] + nd[1] * d[1] + nd[2] * d[2]) * light_range / p;
    double v = std::max((double)light_base, std::min(t + light_base, (double)light_max));
    return fix_trunc(v);
}
