// A small sphere-tracing renderer for the generated photographs.
#include "tools/assetgen/ag_march.h"

#include <algorithm>
#include <cmath>

ag_v3 ag_v(float x, float y, float z)
{
    return ag_v3{x, y, z};
}
ag_v3 operator+(ag_v3 a, ag_v3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
ag_v3 operator-(ag_v3 a, ag_v3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
ag_v3 operator*(ag_v3 a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
float ag_dot(ag_v3 a, ag_v3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float ag_len(ag_v3 a)
{
    return std::sqrt(ag_dot(a, a));
}
ag_v3 ag_norm(ag_v3 a)
{
    // The input must have nonzero length; in ag_render this holds only while the view direction is
    // not vertical, since right comes from a cross product with the y axis.
    return a * (1.0f / ag_len(a));
}
static ag_v3 ag_cross(ag_v3 a, ag_v3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float ag_sd_sphere(ag_v3 p, ag_v3 c, float r)
{
    return ag_len(p - c) - r;
}

// A bound, not an exact distance: good enough when stepped with a safety factor.
float ag_sd_ellipsoid(ag_v3 p, ag_v3 c, ag_v3 r)
{
    ag_v3 q = p - c;
    // k0 is the distance measured in units of the radii (1 on the surface) and k1 the length of
    // the scaled gradient; for equal radii r, k0 (k0 - 1) / k1 reduces to |q| - r, the exact
    // sphere distance.
    float k0 = ag_len(ag_v(q.x / r.x, q.y / r.y, q.z / r.z));
    float k1 = ag_len(ag_v(q.x / (r.x * r.x), q.y / (r.y * r.y), q.z / (r.z * r.z)));
    // At the centre k1 is 0, so the depth inside is taken as the smallest radius.
    return k1 > 0 ? k0 * (k0 - 1.0f) / k1 : -std::min(r.x, std::min(r.y, r.z));
}

float ag_sd_capsule(ag_v3 p, ag_v3 a, ag_v3 b, float r)
{
    ag_v3 pa = p - a, ba = b - a;
    // h is where p projects onto the segment a-b, clamped to its ends; a and b must differ or the
    // division is by zero.
    float h = std::clamp(ag_dot(pa, ba) / ag_dot(ba, ba), 0.0f, 1.0f);
    return ag_len(pa - ba * h) - r;
}

float ag_sd_torus(ag_v3 p, float big, float small)
{
    // q is the distance in the x-y plane from the ring's centre circle of radius big.
    float q = std::sqrt(p.x * p.x + p.y * p.y) - big;
    return std::sqrt(q * q + p.z * p.z) - small;
}

float ag_smin(float a, float b, float k)
{
    // When |a - b| >= k, h is 0 or 1 and the result is plain min; at a == b, h is 0.5 and the
    // result dips k/4 below both, which rounds the join. k must be positive.
    float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}

ag_hit ag_closer(ag_hit a, ag_hit b)
{
    // Ties go to b.
    return a.d < b.d ? a : b;
}

// Distance along the ray to a surface, or -1 past far.
static float ag_trace(const ag_scene &s, ag_v3 o, ag_v3 d, float far, int *mat)
{
    // Starts a little off the origin so a ray does not register the surface it leaves; the loop
    // gives up after 160 steps as well as past far.
    float t = 0.01f;
    for (int i = 0; i < 160 && t < far; i++) {
        ag_hit h = s.sdf(o + d * t);
        // The hit tolerance widens with distance: 0.0015 at t = 1, 0.015 at t = 10.
        if (h.d < 0.0015f * t) {
            *mat = h.mat;
            return t;
        }
        t += h.d * 0.8f; // under-step: the ellipsoid distance is only a bound
    }
    return -1;
}

static ag_v3 ag_normal(const ag_scene &s, ag_v3 p)
{
    const float e = 0.002f;
    // Central differences of the field along each axis, six evaluations; only the direction is
    // kept.
    return ag_norm(ag_v(s.sdf(p + ag_v(e, 0, 0)).d - s.sdf(p - ag_v(e, 0, 0)).d,
                        s.sdf(p + ag_v(0, e, 0)).d - s.sdf(p - ag_v(0, e, 0)).d,
                        s.sdf(p + ag_v(0, 0, e)).d - s.sdf(p - ag_v(0, 0, e)).d));
}

// Penumbra from the closest miss along the way to the light.
static float ag_shadow(const ag_scene &s, ag_v3 p, ag_v3 l)
{
    // Each sample's clearance h over its distance t, times 10, bounds the light: a miss by 0.05 at
    // t = 1 gives 0.5, and a clear path returns 1.
    float res = 1, t = 0.03f;
    for (int i = 0; i < 48 && t < 20; i++) {
        float h = s.sdf(p + l * t).d;
        if (h < 0.001f)
            return 0;
        res = std::min(res, 10.0f * h / t);
        // Steps are clamped to 0.02..0.5 so tiny clearances still advance and open space is still
        // sampled; the march ends after 48 steps or 20 units.
        t += std::clamp(h, 0.02f, 0.5f);
    }
    return res;
}

static ag_col ag_shade(const ag_scene &s, ag_v3 o, ag_v3 d, int depth)
{
    int mat = 0;
    // Rays that hit nothing within 60 units show the sky.
    float t = ag_trace(s, o, d, 60, &mat);
    if (t < 0)
        return s.sky(d);
    ag_v3 p = o + d * t;
    ag_v3 n = ag_normal(s, p);
    ag_col base = s.albedo(mat, p);
    // The shadow ray starts 0.01 off along the normal so that it does not hit its own surface at
    // once.
    float diff = std::max(ag_dot(n, s.light), 0.0f) * ag_shadow(s, p + n * 0.01f, s.light);
    ag_v3 r = d - n * (2 * ag_dot(d, n));
    // The highlight appears only where the point gets direct light.
    float glint = std::pow(std::max(ag_dot(r, s.light), 0.0f), 40.0f) * s.specular[mat] * (diff > 0 ? 1.0f : 0.0f);
    float k = s.ambient + (1 - s.ambient) * diff;
    ag_col c{base.r * k + 255 * glint, base.g * k + 255 * glint, base.b * k + 255 * glint};
    // Reflection rays are traced at depth 1 and never recurse further, so there is one bounce.
    if (depth == 0 && s.reflect[mat] > 0) {
        // Fresnel-ish: glancing views reflect more.
        float f = s.reflect[mat] + (1 - s.reflect[mat]) * std::pow(1 - std::abs(ag_dot(d, n)), 5.0f) * 0.5f;
        c = ag_mix(c, ag_shade(s, p + n * 0.01f, r, 1), std::min(f, 1.0f));
    }
    // Distance haze towards the sky colour of the view direction.
    return ag_mix(c, s.sky(d), std::clamp((t - 12) / 40, 0.0f, 0.8f));
}

ag_rgb ag_render(const ag_scene &s, int w, int h, ag_v3 eye, ag_v3 target, float fov)
{
    ag_v3 fwd = ag_norm(target - eye);
    ag_v3 right = ag_norm(ag_cross(fwd, ag_v(0, 1, 0)));
    ag_v3 up = ag_cross(right, fwd);
    // k is the half-height of the image plane at unit distance; u is also scaled by w/h so that
    // pixels stay square.
    float k = std::tan(fov / 2);
    ag_rgb out = ag_rgb_make(w, h, ag_col{0, 0, 0});
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // Two samples a pixel, on a diagonal, for smoother edges.
            ag_col sum{0, 0, 0};
            for (int sub = 0; sub < 2; sub++) {
                float o = sub ? 0.75f : 0.25f;
                // Example: with w = 100, x = 0 and o = 0.25, u is -0.995 k w/h; v is positive on
                // the top rows.
                float u = (2 * (x + o) / w - 1) * k * w / h, v = (1 - 2 * (y + o) / h) * k;
                ag_col c = ag_shade(s, eye, ag_norm(fwd + right * u + up * v), 0);
                // Each of the two samples adds half its colour, and the sum is clamped to 0..255
                // only afterwards.
                sum = ag_col{sum.r + c.r / 2, sum.g + c.g / 2, sum.b + c.b / 2};
            }
            out.px[(size_t)y * w + x] = ag_col{std::clamp(sum.r, 0.0f, 255.0f), std::clamp(sum.g, 0.0f, 255.0f),
                                               std::clamp(sum.b, 0.0f, 255.0f)};
        }
    return out;
}
