// The sprite part: a rendered hand, a face with sunglasses for the zoom, and a bare foot.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_draw.h"
#include "tools/assetgen/ag_march.h"
#include "tools/assetgen/ag_noise.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

namespace {

float ag_sp_smax(float a, float b, float k)
{
    return -ag_smin(-a, -b, k);
}

ag_col ag_sp_black(ag_v3)
{
    return ag_col{0, 0, 0};
}

// Dark pixels of the figures lifted off black, so that black stays the one transparent colour.
void ag_sp_lift(ag_rgb &c, float floor)
{
    for (ag_col &p : c.px) {
        float m = std::max(p.r, std::max(p.g, p.b));
        if (m > 0 && m < floor) {
            float k = floor / m;
            p = ag_col{p.r * k, p.g * k, p.b * k};
        }
    }
}

// The hand: an open right hand, palm to the viewer, fingers up, the forearm in a cuff running
// down out of the picture. Materials: 1 skin, 2 nail, 3 cuff.
const float ag_hand_reflect[4] = {0, 0, 0.1f, 0};
const float ag_hand_specular[4] = {0, 0.15f, 0.6f, 0.05f};

// A finger from its knuckle k, pointing along dir with three bending joints.
float ag_hand_finger(ag_v3 p, ag_v3 k, ag_v3 dir, float len, float r)
{
    ag_v3 bend = ag_v(0, 0, -0.12f);
    ag_v3 a = k + dir * (len * 0.45f);
    ag_v3 b = a + dir * (len * 0.32f) + bend * 0.5f;
    ag_v3 c = b + dir * (len * 0.23f) + bend;
    float d = ag_sd_capsule(p, k, a, r);
    d = ag_smin(d, ag_sd_capsule(p, a, b, r * 0.92f), 0.04f);
    return ag_smin(d, ag_sd_capsule(p, b, c, r * 0.84f), 0.03f);
}

const ag_v3 ag_hand_knuckles[4] = {{-0.33f, 0.5f, 0}, {-0.11f, 0.56f, 0}, {0.11f, 0.54f, 0}, {0.32f, 0.46f, 0}};
const float ag_hand_lengths[4] = {0.78f, 0.9f, 0.84f, 0.64f};
const float ag_hand_spread[4] = {-0.16f, -0.05f, 0.06f, 0.2f};

ag_hit ag_hand_sdf(ag_v3 p)
{
    float palm = ag_sd_ellipsoid(p, ag_v(0, 0.08f, 0.02f), ag_v(0.46f, 0.52f, 0.16f));
    float d = palm;
    float nails = 10;
    for (int i = 0; i < 4; i++) {
        ag_v3 dir = ag_norm(ag_v(ag_hand_spread[i], 1, 0));
        float r = i == 3 ? 0.085f : 0.1f;
        d = ag_smin(d, ag_hand_finger(p, ag_hand_knuckles[i], dir, ag_hand_lengths[i], r), 0.08f);
        ag_v3 tip = ag_hand_knuckles[i] + dir * (ag_hand_lengths[i] * 0.93f) + ag_v(0, 0, -0.2f);
        nails = std::min(nails, ag_sd_ellipsoid(p, tip + ag_v(0, 0, 0.3f), ag_v(r * 0.75f, r * 1.1f, r * 0.5f)));
    }
    // The thumb leaves the palm low on the left and points up and out.
    ag_v3 t0 = ag_v(-0.34f, -0.22f, -0.05f), t1 = ag_v(-0.62f, 0.08f, -0.12f), t2 = ag_v(-0.78f, 0.36f, -0.16f);
    float thumb = ag_smin(ag_sd_capsule(p, t0, t1, 0.13f), ag_sd_capsule(p, t1, t2, 0.11f), 0.04f);
    d = ag_smin(d, thumb, 0.12f);
    float wrist = ag_sd_capsule(p, ag_v(0, -0.3f, 0.03f), ag_v(0.02f, -2.0f, 0.05f), 0.3f);
    d = ag_smin(d, wrist, 0.18f);
    ag_hit h{d, 1};
    h = ag_closer(h, ag_hit{std::max(nails, d - 0.01f), 2});
    float cuff = ag_sd_capsule(p, ag_v(0.02f, -0.95f, 0.05f), ag_v(0.04f, -2.4f, 0.06f), 0.38f);
    return ag_closer(h, ag_hit{cuff, 3});
}

ag_col ag_hand_albedo(int mat, ag_v3 p)
{
    if (mat == 2)
        return ag_col{235, 190, 180};
    if (mat == 3) {
        float stripe = std::fmod(std::abs(p.y) * 6, 1.0f) < 0.18f ? 0.8f : 1.0f;
        return ag_shade(ag_col{40, 70, 160}, stripe);
    }
    // A warmer palm centre.
    return ag_mix(ag_col{232, 178, 146}, ag_col{226, 150, 130}, std::clamp(0.6f - ag_len(ag_v(p.x, p.y, 0)), 0.0f, 0.6f));
}

} // namespace

// A hand in columns 120-319, its fingertips near the top and the forearm leaving at the bottom:
// palette entry 0 black and the only black.
ag_picture ag_pic_sprite()
{
    ag_rgb c = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    ag_scene scene{ag_hand_sdf, ag_hand_albedo, ag_sp_black, ag_hand_reflect, ag_hand_specular,
                   ag_norm(ag_v(-0.5f, 0.6f, -0.65f)), 0.32f};
    ag_rgb hand = ag_render(scene, 200, 240, ag_v(0, 0.5f, -5.4f), ag_v(0.05f, 0.1f, 0), 0.6f);
    ag_sp_lift(hand, 40);
    ag_blit(c, hand, 120, 0);
    return ag_quantize(c, 24, true, 0);
}

namespace {

// The face: a head with sunglasses before a sunny backdrop. Materials: 1 skin, 2 lenses,
// 3 frame, 4 hair, 5 shirt.
const float ag_face_glass_reflect[6] = {0, 0, 0.3f, 0.2f, 0, 0};
const float ag_face_glass_specular[6] = {0, 0.2f, 1.0f, 0.8f, 0.1f, 0.05f};

ag_hit ag_sunface_sdf(ag_v3 p)
{
    ag_v3 m = ag_v(std::abs(p.x), p.y, p.z);
    float head = ag_sd_ellipsoid(p, ag_v(0, 0.2f, 0.05f), ag_v(0.72f, 0.9f, 0.82f));
    head = ag_smin(head, ag_sd_ellipsoid(p, ag_v(0, -0.34f, -0.16f), ag_v(0.5f, 0.54f, 0.56f)), 0.3f);  // jaw
    head = ag_smin(head, ag_sd_ellipsoid(m, ag_v(0.34f, -0.12f, -0.46f), ag_v(0.2f, 0.16f, 0.2f)), 0.16f);  // cheeks
    head = ag_smin(head, ag_sd_capsule(p, ag_v(0, 0.2f, -0.74f), ag_v(0, -0.1f, -0.9f), 0.09f), 0.1f);   // nose
    head = ag_smin(head, ag_sd_ellipsoid(p, ag_v(0, -0.14f, -0.87f), ag_v(0.14f, 0.07f, 0.09f)), 0.05f);   // tip
    head = ag_smin(head, ag_sd_ellipsoid(p, ag_v(0, -0.4f, -0.72f), ag_v(0.21f, 0.06f, 0.09f)), 0.05f);   // lips
    head = ag_sp_smax(head, -ag_sd_capsule(p, ag_v(-0.2f, -0.41f, -0.82f), ag_v(0.2f, -0.41f, -0.82f), 0.014f), 0.02f);
    head = ag_smin(head, ag_sd_ellipsoid(m, ag_v(0.72f, 0.08f, 0.08f), ag_v(0.08f, 0.2f, 0.13f)), 0.05f);  // ears
    head = ag_smin(head, ag_sd_capsule(p, ag_v(0, -0.6f, 0.15f), ag_v(0, -1.5f, 0.2f), 0.36f), 0.15f);   // neck
    ag_hit h{head, 1};
    // Lenses: flattened discs in front of the eyes, a bridge and the temples back to the ears.
    float lens = ag_sd_ellipsoid(m, ag_v(0.27f, 0.16f, -0.76f), ag_v(0.255f, 0.175f, 0.07f));
    h = ag_closer(h, ag_hit{lens, 2});
    float rim = std::abs(ag_sd_ellipsoid(m, ag_v(0.27f, 0.16f, -0.76f), ag_v(0.275f, 0.195f, 0.035f))) - 0.012f;
    float frame = ag_sp_smax(rim, std::abs(p.z + 0.76f) - 0.05f, 0.01f);
    frame = std::min(frame, ag_sd_capsule(p, ag_v(-0.06f, 0.22f, -0.82f), ag_v(0.06f, 0.22f, -0.82f), 0.025f));
    frame = std::min(frame, ag_sd_capsule(m, ag_v(0.52f, 0.24f, -0.72f), ag_v(0.73f, 0.2f, 0.05f), 0.025f));
    h = ag_closer(h, ag_hit{frame, 3});
    float hair = ag_sd_ellipsoid(p, ag_v(0, 0.36f, 0.12f), ag_v(0.8f, 0.9f, 0.86f));
    hair = ag_sp_smax(hair, -(p.y - 0.46f + 0.55f * std::max(-p.z - 0.25f, 0.0f)), 0.05f);
    hair = ag_sp_smax(hair, p.z * 0.3f - p.y + 0.05f, 0.1f);
    h = ag_closer(h, ag_hit{hair, 4});
    float body = ag_sd_ellipsoid(p, ag_v(0, -1.72f, 0.25f), ag_v(1.5f, 0.55f, 0.65f));
    return ag_closer(h, ag_hit{body, 5});
}

ag_col ag_sunface_albedo(int mat, ag_v3 p)
{
    switch (mat) {
    case 1:
        if (p.y < -0.38f && p.y > -0.48f && std::abs(p.x) < 0.2f && p.z < -0.6f)
            return ag_col{180, 80, 75};  // lips
        return ag_col{226, 168, 128};
    case 2:
        return ag_col{8, 10, 16};
    case 3:
        return ag_col{200, 40, 40};
    case 4:
        return ag_shade(ag_col{60, 36, 20}, 0.9f + 0.2f * ag_noise(p.x * 9, p.y * 9, 5));
    default:
        return std::fmod(std::abs(p.x) * 4, 1.0f) < 0.5f ? ag_col{240, 240, 235} : ag_col{60, 160, 170};
    }
}

// A warm sky: yellow at the horizon, blue above; the lenses mirror it.
ag_col ag_sunface_sky(ag_v3 d)
{
    float t = std::clamp(d.y * 1.4f + 0.35f, 0.0f, 1.0f);
    return ag_mix(ag_col{250, 200, 90}, ag_col{60, 120, 210}, t);
}

} // namespace

// A face with sunglasses, centred on (160, 120) where the zoom window closes in.
ag_picture ag_pic_sprite_bg()
{
    ag_scene scene{ag_sunface_sdf, ag_sunface_albedo, ag_sunface_sky, ag_face_glass_reflect, ag_face_glass_specular,
                   ag_norm(ag_v(-0.5f, 0.6f, -0.62f)), 0.3f};
    ag_rgb c = ag_render(scene, 320, 240, ag_v(0.35f, 0.2f, -3.9f), ag_v(0, 0.0f, 0), 0.78f);
    return ag_quantize(c, 30, false, 8);
}

namespace {

// The foot, seen from the inner side: toes to the right, the heel to the left and the ankle up
// into a rolled trouser leg. Materials: 1 skin, 2 toenail, 3 trousers.
const float ag_foot_reflect[4] = {0, 0, 0, 0};
const float ag_foot_specular[4] = {0, 0.15f, 0.5f, 0.05f};

const ag_v3 ag_toes[5] = {{1.06f, -0.44f, -0.2f}, {1.0f, -0.48f, -0.03f}, {0.93f, -0.5f, 0.1f},
                          {0.85f, -0.52f, 0.21f}, {0.76f, -0.53f, 0.3f}};
const float ag_toe_r[5] = {0.11f, 0.075f, 0.07f, 0.065f, 0.06f};

ag_hit ag_foot_sdf(ag_v3 p)
{
    float sole = ag_sd_ellipsoid(p, ag_v(0.22f, -0.47f, 0.05f), ag_v(0.72f, 0.14f, 0.32f));
    float top = ag_sd_ellipsoid(p, ag_v(0.05f, -0.27f, 0.04f), ag_v(0.6f, 0.25f, 0.28f));
    float heel = ag_sd_sphere(p, ag_v(-0.42f, -0.36f, 0.02f), 0.22f);
    float d = ag_smin(ag_smin(sole, top, 0.2f), heel, 0.15f);
    float nails = 10;
    for (int i = 0; i < 5; i++) {
        ag_v3 base = ag_toes[i] - ag_v(0.15f, -0.03f, 0);
        d = ag_smin(d, ag_sd_capsule(p, base, ag_toes[i], ag_toe_r[i]), 0.05f);
        nails = std::min(nails, ag_sd_sphere(p, ag_toes[i] + ag_v(0.03f, 0.05f, 0), ag_toe_r[i] * 0.7f));
    }
    float ankle = ag_sd_capsule(p, ag_v(-0.3f, -0.2f, 0.02f), ag_v(-0.28f, 0.75f, 0.02f), 0.2f);
    d = ag_smin(d, ankle, 0.2f);
    d = ag_smin(d, ag_sd_sphere(p, ag_v(-0.28f, -0.06f, -0.16f), 0.07f), 0.06f);  // ankle bone
    ag_hit h{d, 1};
    h = ag_closer(h, ag_hit{std::max(nails, d - 0.008f), 2});
    float cuff = ag_sd_capsule(p, ag_v(-0.28f, 0.45f, 0.02f), ag_v(-0.27f, 0.75f, 0.02f), 0.27f);
    cuff = std::max(cuff, p.y - 0.72f);
    return ag_closer(h, ag_hit{cuff, 3});
}

ag_col ag_foot_albedo(int mat, ag_v3 p)
{
    if (mat == 2)
        return ag_col{240, 200, 190};
    if (mat == 3)
        return ag_shade(ag_col{50, 80, 150}, 0.85f + 0.3f * ag_noise(p.x * 30, p.y * 30, 9));
    // The sole is paler than the top of the foot.
    return ag_mix(ag_col{222, 160, 125}, ag_col{236, 196, 170}, std::clamp(-(p.y + 0.5f) * 8, 0.0f, 1.0f));
}

} // namespace

// A bare foot in rows 90-239 (the sole near the bottom row), index 0 all around it.
ag_picture ag_pic_sprite_bouncer()
{
    ag_rgb c = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    ag_scene scene{ag_foot_sdf, ag_foot_albedo, ag_sp_black, ag_foot_reflect, ag_foot_specular,
                   ag_norm(ag_v(-0.4f, 0.7f, -0.6f)), 0.32f};
    ag_rgb foot = ag_render(scene, 320, 150, ag_v(2.4f, 0.9f, -1.9f), ag_v(0.25f, 0.0f, 0.05f), 0.42f);
    ag_sp_lift(foot, 40);
    ag_blit(c, foot, 0, 90);
    return ag_quantize(c, 32, true, 0);
}
