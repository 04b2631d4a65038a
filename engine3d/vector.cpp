// Double 3-vector operations: cross product and normalisation.
#include <cmath>

#include "engine3d/mat.h"

void vec_cross(const vec3d *a, const vec3d *b, vec3d *out)
{
    vec3d t = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    *out = t;
}

// Vectors of length 0.001 or less become exactly (1, 0, 0).
void vec_normalize(vec3d *v)
{
    double len = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    if (len > 0.001) {
        double k = 1.0 / len;
        v->x *= k;
        v->y *= k;
        v->z *= k;
    } else {
        *v = {1, 0, 0};
    }
}
