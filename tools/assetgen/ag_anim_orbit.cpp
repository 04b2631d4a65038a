// The orbit scene's background: a head turning once around on black, sphere-traced in true
// colour and reduced to one palette over all frames. The head hides the objects behind it,
// so every pixel it covers stays clearly non-black and the background stays exactly black.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_anim.h"
#include "tools/assetgen/ag_march.h"
#include "tools/assetgen/ag_meshes.h"
#include "tools/assetgen/ag_quant.h"

namespace {

constexpr int ag_orbit_frames = 51;
constexpr float ag_orbit_pi = 3.14159265358979f;

enum ag_orbit_mat { ag_orbit_skin, ag_orbit_hair, ag_orbit_eye, ag_orbit_lip };

// Head space: y up, the face looks along +z, about 2 units from chin to crown.
ag_hit ag_orbit_head(ag_v3 p)
{
    float skull = ag_sd_ellipsoid(p, ag_v(0, 0.18f, -0.02f), ag_v(0.66f, 0.8f, 0.76f));
    float jaw = ag_sd_ellipsoid(p, ag_v(0, -0.32f, 0.12f), ag_v(0.48f, 0.5f, 0.55f));
    float head = ag_smin(skull, jaw, 0.18f);
    float cheeks = ag_sd_ellipsoid(p, ag_v(0, -0.08f, 0.3f), ag_v(0.58f, 0.36f, 0.45f));
    head = ag_smin(head, cheeks, 0.1f);
    float neck = ag_sd_capsule(p, ag_v(0, -0.55f, -0.08f), ag_v(0, -1.6f, -0.12f), 0.3f);
    head = ag_smin(head, neck, 0.12f);
    float nose = ag_sd_capsule(p, ag_v(0, 0.14f, 0.72f), ag_v(0, -0.14f, 0.86f), 0.075f);
    nose = std::min(nose, ag_sd_sphere(p, ag_v(0, -0.16f, 0.8f), 0.1f));
    head = ag_smin(head, nose, 0.06f);
    float brow = ag_sd_capsule(p, ag_v(-0.3f, 0.34f, 0.6f), ag_v(0.3f, 0.34f, 0.6f), 0.06f);
    head = ag_smin(head, brow, 0.08f);
    ag_v3 ear = ag_v(std::abs(p.x), p.y, p.z);
    head = ag_smin(head, ag_sd_ellipsoid(ear, ag_v(0.66f, 0.05f, -0.05f), ag_v(0.09f, 0.2f, 0.13f)), 0.04f);
    // Eye sockets cut in, eyeballs set into them.
    ag_v3 e = ag_v(std::abs(p.x), p.y, p.z);
    float socket = ag_sd_sphere(e, ag_v(0.23f, 0.2f, 0.66f), 0.13f);
    head = std::max(head, -socket);
    ag_hit out{head, ag_orbit_skin};
    out = ag_closer(out, ag_hit{ag_sd_sphere(e, ag_v(0.23f, 0.19f, 0.6f), 0.11f), ag_orbit_eye});
    float lips = ag_sd_ellipsoid(p, ag_v(0, -0.4f, 0.62f), ag_v(0.2f, 0.055f, 0.08f));
    out = ag_closer(out, ag_hit{lips, ag_orbit_lip});
    // Hair: a shell over the crown and the back, cut off above the brow and the ears.
    float hair = ag_sd_ellipsoid(p, ag_v(0, 0.26f, -0.1f), ag_v(0.72f, 0.84f, 0.83f));
    float line = std::max(0.3f - p.y - 0.55f * std::max(-p.z, 0.0f), std::abs(p.x) > 0.55f ? 0.12f - p.y : -1.0f);
    hair = std::max(hair, line);
    out = ag_closer(out, ag_hit{hair, ag_orbit_hair});
    return out;
}

ag_v3 ag_orbit_turn(ag_v3 p, float a)
{
    float c = std::cos(a), s = std::sin(a);
    return ag_v(c * p.x - s * p.z, p.y, s * p.x + c * p.z);
}

float ag_orbit_angle;   // the frame's turn of the head

ag_hit ag_orbit_scene(ag_v3 p)
{
    return ag_orbit_head(ag_orbit_turn(p, -ag_orbit_angle));
}

ag_col ag_orbit_albedo(int mat, ag_v3 p)
{
    ag_v3 q = ag_orbit_turn(p, -ag_orbit_angle);
    switch (mat) {
    case ag_orbit_hair: {
        float streak = 0.85f + 0.15f * std::sin(40 * q.x + 9 * q.y + 20 * q.z);
        return ag_col{120 * streak, 70 * streak, 35 * streak};
    }
    case ag_orbit_eye: {
        ag_v3 c = ag_v(q.x < 0 ? -0.23f : 0.23f, 0.19f, 0.6f);
        ag_v3 d = ag_norm(q - c);
        if (d.z > 0.93f)
            return ag_col{30, 30, 40};     // pupil
        if (d.z > 0.8f)
            return ag_col{60, 110, 170};   // iris
        return ag_col{235, 230, 225};
    }
    case ag_orbit_lip:
        return ag_col{190, 80, 80};
    default:
        return ag_col{235, 175, 140};
    }
}

ag_col ag_orbit_sky(ag_v3)
{
    return ag_col{0, 0, 0};
}

const float ag_orbit_reflect[4] = {0, 0, 0.15f, 0};
const float ag_orbit_specular[4] = {0.25f, 0.1f, 0.8f, 0.4f};

// Whether the ray from eye through the pixel meets the head, by tracing its distance field.
bool ag_orbit_covers(ag_v3 eye, ag_v3 dir)
{
    float t = 0.01f;
    for (int i = 0; i < 200 && t < 20; i++) {
        float d = ag_orbit_scene(eye + dir * t).d;
        if (d < 0.0015f * t)
            return true;
        t += d * 0.8f;
    }
    return false;
}

// One frame: the renderer's colours where the head is, exactly black elsewhere, and a floor
// under the head's colours so that none of them turns black in the reduction.
ag_rgb ag_orbit_frame(int k)
{
    ag_orbit_angle = 2 * ag_orbit_pi * (float)k / ag_orbit_frames;
    ag_scene s{ag_orbit_scene, ag_orbit_albedo, ag_orbit_sky, ag_orbit_reflect, ag_orbit_specular,
               ag_norm(ag_v(-0.5f, 0.6f, 0.7f)), 0.3f};
    const ag_v3 eye = ag_v(0, 0.05f, 6), target = ag_v(0, -0.12f, 0);
    const float fov = 0.43f;
    ag_rgb img = ag_render(s, ag_anim_w, ag_anim_h, eye, target, fov);
    // The same view rays as the renderer's pixel centres, for the coverage.
    ag_v3 fwd = ag_norm(target - eye);
    ag_v3 right = ag_norm(ag_v(fwd.z, 0, -fwd.x) * -1.0f);
    ag_v3 up = ag_v(right.y * fwd.z - right.z * fwd.y, right.z * fwd.x - right.x * fwd.z,
                    right.x * fwd.y - right.y * fwd.x);
    float tk = std::tan(fov / 2);
    for (int y = 0; y < ag_anim_h; y++)
        for (int x = 0; x < ag_anim_w; x++) {
            bool hit = false;
            for (int sub = 0; sub < 2 && !hit; sub++) {
                float o = sub ? 0.75f : 0.25f;
                float u = (2 * (x + o) / ag_anim_w - 1) * tk * ag_anim_w / ag_anim_h;
                float v = (1 - 2 * (y + o) / ag_anim_h) * tk;
                hit = ag_orbit_covers(eye, ag_norm(fwd + right * u + up * v));
            }
            ag_col &c = img.px[(size_t)y * ag_anim_w + x];
            if (!hit) {
                c = ag_col{0, 0, 0};
                continue;
            }
            float m = std::max(c.r, std::max(c.g, c.b));
            if (m < 48) {
                float lift = 48 - m;
                c = ag_col{c.r + lift, c.g + lift * 0.8f, c.b + lift * 0.7f};
            }
        }
    return img;
}

} // namespace

ag_bytes ag_anim_orbit_bg()
{
    std::vector<ag_rgb> frames;
    for (int k = 0; k < ag_orbit_frames; k++)
        frames.push_back(ag_orbit_frame(k));
    return ag_anim_write(ag_quantize_many(frames, 256, true, 0));
}
