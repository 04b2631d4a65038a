// The rotation matrix: builders from angles, a look direction, two vectors or an axis.
#include "engine3d/mat.h"

#include <cmath>
#include <cstring>

#include "engine3d/fix.h"

double mat_current[9];

// Rz(c) x Rx(a) x Ry(b): a vertex turns by b about y, then by a about x, then by c about z.
void mat_from_angles(int32_t a, int32_t b, int32_t c)
{
    double sa = std::sin(a * mat_angle_unit), ca = std::cos(a * mat_angle_unit);
    double sb = std::sin(b * mat_angle_unit), cb = std::cos(b * mat_angle_unit);
    double sc = std::sin(c * mat_angle_unit), cc = std::cos(c * mat_angle_unit);
    double *m = mat_current;
    m[0] = cb * cc - sa * sb * sc;
    m[1] = ca * sc;
    m[2] = -cc * sb - sa * sc * cb;
    m[3] = -sc * cb - sa * cc * sb;
    m[4] = ca * cc;
    m[5] = sc * sb - sa * cc * cb;
    m[6] = ca * sb;
    m[7] = sa;
    m[8] = ca * cb;
}

// Right-handed rotation by +angle about the axis, through the half-angle quaternion.
void mat_axis_angle(vec3d *axis, double angle, double *out)
{
    vec_normalize(axis);
    double h = 0.5 * angle;
    double s = std::sin(h), w = std::cos(h);
    double x = axis->x * s, y = axis->y * s, z = axis->z * s;
    out[0] = 1 - 2 * (y * y + z * z);
    out[1] = 2 * (x * y - w * z);
    out[2] = 2 * (x * z + w * y);
    out[3] = 2 * (x * y + w * z);
    out[4] = 1 - 2 * (x * x + z * z);
    out[5] = 2 * (y * z - w * x);
    out[6] = 2 * (x * z - w * y);
    out[7] = 2 * (y * z + w * x);
    out[8] = 1 - 2 * (x * x + y * y);
}

static void mat_set_rows(const vec3d *r1, const vec3d *r2, const vec3d *r3)
{
    const vec3d *rows[3] = {r1, r2, r3};
    for (int i = 0; i < 3; i++) {
        mat_current[3 * i] = rows[i]->x;
        mat_current[3 * i + 1] = rows[i]->y;
        mat_current[3 * i + 2] = rows[i]->z;
    }
}

// Camera basis: row 3 points from the target back to the eye (so points in front get
// negative z), row 1 is horizontal against the world up (0, 0, -1), row 2 completes it.
void mat_look_dir(double dx, double dy, double dz, double roll)
{
    vec3d back = {-dx, -dy, -dz};
    vec_normalize(&back);
    const vec3d up = {0, 0, -1};
    vec3d right;
    vec_cross(&back, &up, &right);
    vec_normalize(&right);
    vec3d top;
    vec_cross(&back, &right, &top);
    vec_normalize(&top);
    mat_set_rows(&right, &top, &back);

    double r[9];
    vec3d axis = back;
    mat_axis_angle(&axis, roll, r);
    mat_mul(mat_current, r, mat_current);
}

// Rows normalise(b x a), b, a; orthonormal only when the caller's a and b are perpendicular.
void mat_from_vectors(vec3d *a, vec3d *b)
{
    vec_normalize(a);
    vec_normalize(b);
    vec3d side;
    vec_cross(b, a, &side);
    vec_normalize(&side);
    mat_set_rows(&side, b, a);
}

void mat_mul(const double *a, const double *b, double *out)
{
    double t[9];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            t[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
    std::memcpy(out, t, sizeof t);
}

// Walks from the last vertex down; all three outputs are formed before any is stored, so
// src and dst may be the same array. Conversions truncate toward zero and saturate.
void mat_transform(int32_t n, const int32_t *src, int32_t *dst)
{
    const double *m = mat_current;
    for (int32_t i = n - 1; i >= 0; i--) {
        double x = src[3 * i], y = src[3 * i + 1], z = src[3 * i + 2];
        int32_t tx = fix_trunc(m[0] * x + m[1] * y + m[2] * z);
        int32_t ty = fix_trunc(m[3] * x + m[4] * y + m[5] * z);
        int32_t tz = fix_trunc(m[6] * x + m[7] * y + m[8] * z);
        dst[3 * i] = tx;
        dst[3 * i + 1] = ty;
        dst[3 * i + 2] = tz;
    }
}

void mat_rotate_angles(int32_t n, const int32_t *src, int32_t *dst, int32_t a, int32_t b, int32_t c)
{
    mat_from_angles(a, b, c);
    mat_transform(n, src, dst);
}
