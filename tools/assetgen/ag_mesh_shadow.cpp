// The shadow scene's meshes: the receiver, a square cushion facing the camera, and the caster,
// a spiky ball.
#include <cmath>
#include <utility>

#include "tools/assetgen/ag_meshes.h"
#include "tools/assetgen/ag_shapes.h"

namespace {

constexpr float ag_shadow_pi = 3.14159265f;

// Adds a, b, c counter-clockwise seen from outside the shell, which is star-shaped about the
// origin: the face's normal points away from it.
void ag_shadow_face(ag_mesh &m, int a, int b, int c)
{
    const float *pa = &m.v[3 * a], *pb = &m.v[3 * b], *pc = &m.v[3 * c];
    float u[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    float w[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
    float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    if (n[0] * (pa[0] + pb[0] + pc[0]) + n[1] * (pa[1] + pb[1] + pc[1]) + n[2] * (pa[2] + pb[2] + pc[2]) < 0)
        std::swap(b, c);
    m.f.insert(m.f.end(), {(uint16_t)a, (uint16_t)b, (uint16_t)c});
}

// A strip between two rings of n and k vertices (first vertices at fa and fb, both starting
// at angle 0 and running the same way): n + k triangles, each step advancing the ring whose
// next vertex comes first by angle.
void ag_shadow_strip(ag_mesh &m, int fa, int n, int fb, int k)
{
    int i = 0, j = 0;
    while (i < n || j < k) {
        float ai = (float)(i + 1) / n, aj = (float)(j + 1) / k;
        if (j >= k || (i < n && ai <= aj)) {
            ag_shadow_face(m, fa + i % n, fa + (i + 1) % n, fb + j % k);
            i++;
        } else {
            ag_shadow_face(m, fa + i % n, fb + (j + 1) % k, fb + j % k);
            j++;
        }
    }
}

} // namespace

// The receiver: a cushion facing +z, the axis the camera looks down, squarish with rounded
// corners across x and y and thin along z. It is a shell of concentric rings around the front
// centre that wraps round the edge and leaves an opening of 22 vertices at the back, never
// seen: one centre vertex and rings of 5, 10, 15, 19 and ten of 22 (270 vertices), 516 faces.
ag_bytes ag_mesh_shadow_receiver()
{
    const int rings[14] = {5, 10, 15, 19, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22};
    const float radius = 1050, depth = 210, last = 0.84f * ag_shadow_pi;
    ag_mesh m{"Object03", {0, 0, depth}, {}, {}};
    int first[14];
    for (int r = 0; r < 14; r++) {
        first[r] = (int)m.v.size() / 3;
        float theta = last * (r + 1) / 14;
        for (int s = 0; s < rings[r]; s++) {
            float phi = 2 * ag_shadow_pi * s / rings[r];
            float c = std::cos(phi), sn = std::sin(phi);
            float square = std::pow(std::pow(std::abs(c), 4.0f) + std::pow(std::abs(sn), 4.0f), -0.25f);
            float k = radius * std::sin(theta) * square;
            m.v.push_back(k * c);
            m.v.push_back(k * sn);
            m.v.push_back(depth * std::cos(theta));
        }
    }
    for (int s = 0; s < rings[0]; s++)
        ag_shadow_face(m, 0, first[0] + s, first[0] + (s + 1) % rings[0]);
    for (int r = 0; r + 1 < 14; r++)
        ag_shadow_strip(m, first[r], rings[r], first[r + 1], rings[r + 1]);
    t3dsw_bytes before, after;
    t3dsw_material(before, "Material01", 200, 190, 170);
    t3dsw_light_object(after, "Light01", 1300, 1100, 8000);
    t3dsw_light_object(after, "Light02", -900, 700, 6000);
    const float pos[3] = {0, 0, 7400}, target[3] = {0, 0, 0};
    t3dsw_camera_object(after, "Camera01", pos, target, 0, 50);
    t3dsw_mesh view = ag_mesh_view(m);
    return t3dsw_file_with(&view, 1, nullptr, 0, 100, before, after);
}

// "piikkipall": 10 rings of 20 and two poles (202 vertices, 400 faces), 50 of the ring
// vertices pushed out along their rays from the centre into spikes. A positive factor per
// vertex keeps the sign of every face's triple product, so the winding stays outward.
ag_bytes ag_mesh_shadow_caster()
{
    ag_mesh m = ag_shape_sphere("piikkipall", 10, 20, 200, true, 1.0f, true);
    for (size_t i = 0; i < 3 * 200; i += 3) {
        size_t k = i / 3;
        int ring = (int)(k / 20), seg = (int)(k % 20);
        // Every other vertex of every other ring, the rings staggered by one segment: each
        // spike stands alone among unmoved vertices, a cone rather than a ridge.
        if (ring % 2 == 1 && (seg + ring / 2) % 2 == 0)
            for (int c = 0; c < 3; c++)
                m.v[i + c] *= 2.0f;
    }
    return ag_mesh_file({m});
}
