// Rotation matrix of doubles and vector maths: builders, products and the vertex transform.
#pragma once
#include <cstdint>

// A double 3-vector.
struct vec3d {
    double x;
    double y;
    double z;
};

// The one rotation matrix, row-major: m0 m1 m2 form row 1. Output component i of a transform
// is row i times the input column vector.
extern double mat_current[9];

// Radians per angle unit: 1024 units a turn.
constexpr double mat_angle_unit = 0.006135923151542565;

void mat_from_angles(int32_t a, int32_t b, int32_t c);
void mat_look_dir(double dx, double dy, double dz, double roll);
void mat_from_vectors(vec3d *a, vec3d *b);
void mat_axis_angle(vec3d *axis, double angle, double *out);
void mat_mul(const double *a, const double *b, double *out);
void mat_transform(int32_t n, const int32_t *src, int32_t *dst);
void mat_rotate_angles(int32_t n, const int32_t *src, int32_t *dst, int32_t a, int32_t b, int32_t c);

void vec_cross(const vec3d *a, const vec3d *b, vec3d *out);
void vec_normalize(vec3d *v);
