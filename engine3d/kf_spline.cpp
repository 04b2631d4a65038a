// Kochanek-Bartels spline segment in single precision.
#include "engine3d/kf_camera.h"

const kf_tcb kf_tcb_params = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

// Hermite segment from p1 to p2 with the tangents a(p1 - p0) + b(p2 - p1) at p1 and
// c(p2 - p1) + d(p3 - p2) at p2, written as a cubic in t. Every coefficient and the result
// are rounded to float.
void kf_spline(const float *p0, const float *p1, const float *p2, const float *p3, float *out,
               float t, int32_t n)
{
    const kf_tcb &k = kf_tcb_params;
    float a = (float)((1.0 - k.t1) * (1.0 + k.c1) * (1.0 + k.b1) * 0.5);
    float b = (float)((1.0 - k.t1) * (1.0 - k.c1) * (1.0 - k.b1) * 0.5);
    float c = (float)((1.0 - k.t2) * (1.0 + k.c2) * (1.0 - k.b2) * 0.5);
    float d = (float)((1.0 - k.t2) * (1.0 - k.c2) * (1.0 + k.b2) * 0.5);
    for (int32_t i = 0; i < n; i++) {
        double q0 = p0[i], q1 = p1[i], q2 = p2[i], q3 = p3[i];
        float k3 = (float)(-a * q0 + (a - b - c + 2.0) * q1 + (b + c - d - 2.0) * q2 + d * q3);
        float k2 = (float)(2.0 * a * q0 + (2.0 * b - 2.0 * a + c - 3.0) * q1 +
                           (3.0 - 2.0 * b - c + d) * q2 - d * q3);
        float k1 = (float)(-a * q0 + (a - b) * q1 + b * q2);
        float k0 = p1[i];
        double td = t;
        out[i] = (float)(((k3 * td) * td) * td + (k2 * td) * td + k1 * td + k0);
    }
}
