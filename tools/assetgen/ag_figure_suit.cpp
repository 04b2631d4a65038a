// A person in a dark suit lying on a tiled blue floor, for the rolling animation.
#include "tools/assetgen/ag_figure_suit.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_noise.h"

namespace {

// Materials: 1 floor, 2 suit cloth, 3 skin, 4 hair, 5 shoes.
const float ag_suit_reflect[6] = {0, 0.12f, 0, 0, 0, 0.1f};
const float ag_suit_specular[6] = {0, 0.15f, 0.15f, 0.2f, 0.3f, 0.8f};

float ag_suit_roll, ag_suit_x, ag_suit_z;

// Half the torso's depth (chest to back) and half its width with the arms.
constexpr float ag_suit_half_depth = 0.125f, ag_suit_half_width = 0.3f;

// World point into body coordinates: x along the body (head toward -x), y out of the chest,
// z across the body.
ag_v3 ag_suit_local(ag_v3 p)
{
    ag_v3 q = p - ag_v(ag_suit_x, ag_suit_height(ag_suit_roll), ag_suit_z);
    float c = std::cos(ag_suit_roll), s = std::sin(ag_suit_roll);
    return ag_v(q.x, q.y * c + q.z * s, -q.y * s + q.z * c);
}

ag_hit ag_suit_body(ag_v3 p)
{
    ag_v3 m = ag_v(p.x, p.y, std::abs(p.z)); // left and right alike
    // Head, nose and neck.
    float skin = ag_sd_ellipsoid(p, ag_v(-0.8f, 0.0f, 0), ag_v(0.115f, 0.1f, 0.085f));
    skin = ag_smin(skin, ag_sd_ellipsoid(p, ag_v(-0.79f, 0.1f, 0), ag_v(0.032f, 0.028f, 0.018f)), 0.02f);
    skin = ag_smin(skin, ag_sd_ellipsoid(m, ag_v(-0.8f, -0.005f, 0.085f), ag_v(0.03f, 0.02f, 0.012f)), 0.01f); // ears
    skin = ag_smin(skin, ag_sd_capsule(p, ag_v(-0.72f, -0.01f, 0), ag_v(-0.6f, 0, 0), 0.05f), 0.03f);
    // Hands at the hips.
    skin = std::min(skin, ag_sd_ellipsoid(m, ag_v(0.1f, 0.025f, 0.245f), ag_v(0.075f, 0.03f, 0.042f)));
    ag_hit h{skin, 3};

    // Hair over the crown and the back of the head.
    float hair = ag_sd_ellipsoid(p, ag_v(-0.815f, -0.015f, 0), ag_v(0.12f, 0.105f, 0.092f));
    hair = std::max(hair, std::min(p.x + 0.84f, p.y + 0.01f));
    h = ag_closer(h, ag_hit{hair, 4});

    // Jacket with shoulders, trousers, sleeves.
    float suit = ag_sd_ellipsoid(p, ag_v(-0.33f, 0, 0), ag_v(0.3f, ag_suit_half_depth - 0.005f, 0.19f));
    suit = ag_smin(suit, ag_sd_capsule(p, ag_v(-0.54f, -0.01f, -0.15f), ag_v(-0.54f, -0.01f, 0.15f), 0.075f), 0.06f);
    suit = ag_smin(suit, ag_sd_ellipsoid(p, ag_v(-0.02f, 0, 0), ag_v(0.16f, 0.105f, 0.165f)), 0.08f);
    suit = ag_smin(suit, ag_sd_capsule(m, ag_v(0.06f, 0, 0.085f), ag_v(0.84f, 0, 0.075f), 0.066f), 0.03f);
    suit = std::min(suit, ag_sd_capsule(m, ag_v(-0.54f, 0, 0.235f), ag_v(-0.26f, 0.01f, 0.252f), 0.053f));
    suit = ag_smin(suit, ag_sd_capsule(m, ag_v(-0.26f, 0.01f, 0.252f), ag_v(0.03f, 0.025f, 0.248f), 0.047f), 0.02f);
    h = ag_closer(h, ag_hit{suit, 2});

    // Shoes, toes up.
    float shoe = ag_sd_ellipsoid(m, ag_v(0.885f, 0.04f, 0.075f), ag_v(0.05f, 0.08f, 0.047f));
    h = ag_closer(h, ag_hit{shoe, 5});
    return h;
}

ag_hit ag_suit_sdf(ag_v3 p)
{
    ag_hit floor{p.y, 1};
    // The body's parts lie within 1.1 of its axis: skip them far away.
    ag_v3 q = p - ag_v(ag_suit_x, ag_suit_height(ag_suit_roll), ag_suit_z);
    float bound = ag_len(ag_v(std::max(std::abs(q.x) - 1.0f, 0.0f), q.y, q.z)) - 0.4f;
    if (bound > 0.2f)
        return ag_closer(floor, ag_hit{bound, 2});
    ag_hit body = ag_suit_body(ag_suit_local(p));
    return ag_closer(floor, body);
}

ag_col ag_suit_floor(ag_v3 p)
{
    // Blue tiles of a metre with darker joints and a faint mottle.
    float fx = p.x - std::floor(p.x), fz = p.z - std::floor(p.z);
    float joint = std::min(std::min(fx, 1 - fx), std::min(fz, 1 - fz));
    float n = ag_fbm(p.x * 3, p.z * 3, 3, 907);
    ag_col tile = ag_mix(ag_col{30, 70, 190}, ag_col{55, 105, 225}, n);
    return joint < 0.02f ? ag_col{20, 40, 110} : tile;
}

ag_col ag_suit_albedo(int mat, ag_v3 world)
{
    if (mat == 1)
        return ag_suit_floor(world);
    ag_v3 p = ag_suit_local(world);
    float az = std::abs(p.z);
    switch (mat) {
    case 2: {
        // White shirt and red tie in the jacket's opening, white cuffs and collar.
        bool front = p.y > 0.04f;
        float open = 0.085f * (p.x + 0.3f) / -0.3f; // the V narrows down the chest
        if (front && p.x < -0.3f && az < open) {
            float tie = p.x < -0.55f ? 0.028f : 0.02f + 0.012f * (p.x + 0.55f) / 0.25f;
            return az < tie ? ag_col{170, 25, 30} : ag_col{235, 235, 228};
        }
        if (az > 0.2f && p.x > 0.0f && p.x < 0.035f)
            return ag_col{235, 235, 228};
        return ag_col{58, 60, 74};
    }
    case 3: {
        // Eyes, brows and mouth on the face.
        if (p.x < -0.7f && p.y > 0.05f) {
            float eye = ag_len(ag_v(p.x + 0.825f, 0, az - 0.035f));
            if (eye < 0.013f)
                return ag_col{25, 20, 20};
            if (std::abs(p.x + 0.85f) < 0.006f && az > 0.018f && az < 0.055f)
                return ag_col{60, 35, 25};
            if (std::abs(p.x + 0.74f) < 0.007f && az < 0.028f)
                return ag_col{150, 60, 60};
        }
        if (p.x > -0.66f && p.x < -0.6f && p.x > -0.64f)
            return ag_col{235, 235, 228}; // collar
        return ag_col{225, 170, 135};
    }
    case 4:
        return ag_col{60, 38, 22};
    default:
        return ag_col{18, 16, 16};
    }
}

ag_col ag_suit_sky(ag_v3 d)
{
    return ag_mix(ag_col{20, 40, 110}, ag_col{30, 60, 150}, std::clamp(d.y + 0.5f, 0.0f, 1.0f));
}

} // namespace

void ag_suit_pose(float roll, float x, float z)
{
    ag_suit_roll = roll, ag_suit_x = x, ag_suit_z = z;
}

float ag_suit_height(float roll)
{
    float c = std::cos(roll), s = std::sin(roll);
    return std::sqrt(ag_suit_half_depth * ag_suit_half_depth * c * c + ag_suit_half_width * ag_suit_half_width * s * s);
}

ag_scene ag_suit_scene()
{
    return ag_scene{ag_suit_sdf, ag_suit_albedo, ag_suit_sky, ag_suit_reflect, ag_suit_specular,
                    ag_norm(ag_v(-0.45f, 0.8f, 0.4f)), 0.3f};
}
