// Mesh shapes of the 3DS stand-ins, each with exact vertex and face counts.
#include "tools/assetgen/ag_shapes.h"

#include <cmath>

namespace {

constexpr float ag_pi = 3.14159265f;

void ag_add_vertex(ag_mesh &m, float x, float y, float z)
{
    m.v.insert(m.v.end(), {x, y, z});
}

// Adds the triangle counter-clockwise seen from outside: outside is away from `in`, a point
// inside the solid next to the face.
void ag_add_face(ag_mesh &m, int a, int b, int c, const float in[3])
{
    // The face normal is the cross product of two edges; its dot product with the vector from `in`
    // to the face's centroid is negative when the normal points inward, and swapping b and c then
    // reverses the winding.
    const float *pa = &m.v[3 * a], *pb = &m.v[3 * b], *pc = &m.v[3 * c];
    float u[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    float w[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
    float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    float out = 0;
    for (int i = 0; i < 3; i++)
        out += n[i] * ((pa[i] + pb[i] + pc[i]) / 3 - in[i]);
    if (out < 0)
        std::swap(b, c);
    // Indices are stored in 16 bits, so a vertex index above 65535 would wrap.
    m.f.insert(m.f.end(), {(uint16_t)a, (uint16_t)b, (uint16_t)c});
}

const float ag_origin[3] = {0, 0, 0};

// Zig-zag over a ring of n vertices starting at `first`: n - 2 triangles, no vertex in many.
void ag_zigzag(ag_mesh &m, int first, int n)
{
    // The triangles are taken alternately from the low and high ends of the ring; for n = 5:
    // (0,1,4), then (1,3,4), then (1,2,3), and the loop stops at lo 2, hi 3, giving 3 = n - 2
    // faces.
    int lo = 0, hi = n - 1;
    bool left = true;
    while (hi - lo >= 2) {
        if (left)
            ag_add_face(m, first + lo, first + lo + 1, first + hi, ag_origin), lo++;
        else
            ag_add_face(m, first + lo, first + hi - 1, first + hi, ag_origin), hi--;
        left = !left;
    }
}

} // namespace

t3dsw_mesh ag_mesh_view(const ag_mesh &m)
{
    // The pointers refer into m's own vectors, and uv is passed as null when the mesh has none.
    return t3dsw_mesh{m.name.c_str(), (int32_t)(m.v.size() / 3), m.v.data(), (int32_t)(m.f.size() / 3),
                      m.f.data(), 0, m.uv.empty() ? nullptr : m.uv.data()};
}

ag_bytes ag_mesh_file(const std::vector<ag_mesh> &meshes)
{
    std::vector<t3dsw_mesh> views;
    for (const ag_mesh &m : meshes)
        views.push_back(ag_mesh_view(m));
    return t3dsw_file(views.data(), (int32_t)views.size(), nullptr, 0, 100);
}

ag_mesh ag_shape_sphere(const char *name, int rings, int segs, float r, bool poles, float spike, bool uv)
{
    ag_mesh m{name, {}, {}, {}};
    for (int i = 0; i < rings; i++) {
        // Polar angles exclude both poles; rings = 3 gives pi/4, pi/2 and 3pi/4.
        float polar = ag_pi * (i + 1) / (rings + 1);
        for (int s = 0; s < segs; s++) {
            float az = 2 * ag_pi * s / segs;
            // The spike factor applies where i + s is odd, so scaled vertices alternate along both
            // rings and segments.
            float k = r * ((i + s) % 2 ? spike : 1.0f);
            ag_add_vertex(m, k * std::sin(polar) * std::cos(az), k * std::sin(polar) * std::sin(az), k * std::cos(polar));
            if (uv) // v mirrored about the middle segment, so v = 0 there
                m.uv.insert(m.uv.end(), {(float)i / (rings - 1), std::abs(s - segs / 2) / (float)(segs / 2)});
        }
    }
    for (int i = 0; i + 1 < rings; i++)
        for (int s = 0; s < segs; s++) {
            // The neighbour b wraps to segment 0 after the last one, closing each band; each band
            // adds 2 * segs faces.
            int a = i * segs + s, b = i * segs + (s + 1) % segs;
            ag_add_face(m, a, b, b + segs, ag_origin);
            ag_add_face(m, a, b + segs, a + segs, ag_origin);
        }
    // Without poles there are rings * segs vertices and 2 * (rings - 1) * segs + 2 * (segs - 2)
    // faces.
    if (!poles) {
        ag_zigzag(m, 0, segs);
        ag_zigzag(m, (rings - 1) * segs, segs);
        return m;
    }
    // Ring 0 has positive z, so it meets the top vertex at +r; with poles the faces number 2 *
    // (rings - 1) * segs + 2 * segs.
    int top = rings * segs, bottom = top + 1;
    ag_add_vertex(m, 0, 0, r);
    ag_add_vertex(m, 0, 0, -r);
    if (uv)
        m.uv.insert(m.uv.end(), {0, 0, 1, 0});
    for (int s = 0; s < segs; s++) {
        ag_add_face(m, top, s, (s + 1) % segs, ag_origin);
        ag_add_face(m, bottom, (rings - 1) * segs + s, (rings - 1) * segs + (s + 1) % segs, ag_origin);
    }
    return m;
}

ag_mesh ag_shape_box(const char *name, float h)
{
    ag_mesh m{name, {}, {}, {}};
    // Bit 0 of i picks x, bit 1 picks y and bit 2 picks z, giving 8 corners and 12 faces.
    for (int i = 0; i < 8; i++)
        ag_add_vertex(m, i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h);
    // Two triangles for each side, named by their corner bits.
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto &q : quads) {
        ag_add_face(m, q[0], q[1], q[2], ag_origin);
        ag_add_face(m, q[0], q[2], q[3], ag_origin);
    }
    return m;
}

ag_mesh ag_shape_torus(const char *name, int rings, int segs, float big, float small)
{
    ag_mesh m{name, {}, {}, {}};
    for (int i = 0; i < rings; i++)
        for (int s = 0; s < segs; s++) {
            // Vertex i * segs + s sits at ring angle a around z and tube angle b; the faces number
            // 2 * rings * segs, with both indices wrapping.
            float a = 2 * ag_pi * i / rings, b = 2 * ag_pi * s / segs;
            float d = big + small * std::cos(b);
            ag_add_vertex(m, d * std::cos(a), d * std::sin(a), small * std::sin(b));
        }
    for (int i = 0; i < rings; i++)
        for (int s = 0; s < segs; s++) {
            int i2 = (i + 1) % rings, s2 = (s + 1) % segs;
            // The inside reference: the tube's centre line between the two rings.
            float a = 2 * ag_pi * (i + 0.5f) / rings;
            const float in[3] = {big * std::cos(a), big * std::sin(a), 0};
            ag_add_face(m, i * segs + s, i2 * segs + s, i2 * segs + s2, in);
            ag_add_face(m, i * segs + s, i2 * segs + s2, i * segs + s2, in);
        }
    return m;
}

ag_mesh ag_shape_cell(const char *name, float len, float w)
{
    ag_mesh m{name, {}, {}, {}};
    for (int axis = 0; axis < 3; axis++) {
        int base = axis * 8;
        for (int end = 0; end < 2; end++)
            for (int c = 0; c < 4; c++) {
                float p[3];
                p[axis] = end ? len : -len;
                p[(axis + 1) % 3] = (c == 1 || c == 2) ? w : -w;
                p[(axis + 2) % 3] = c >= 2 ? w : -w;
                ag_add_vertex(m, p[0], p[1], p[2]);
            }
        for (int c = 0; c < 4; c++) {
            int a = base + c, b = base + (c + 1) % 4;
            // The origin lies on every tube's axis, so it is inside each side; the ends get no
            // faces, giving 8 faces per tube.
            float in[3] = {0, 0, 0};
            ag_add_face(m, a, b, b + 4, in);
            ag_add_face(m, a, b + 4, a + 4, in);
        }
    }
    return m;
}
