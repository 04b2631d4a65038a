// Head and shoulders of the man in the suit, for the picture under the curtain.
#include "tools/assetgen/ag_figure_bust.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_noise.h"

namespace {

// Materials: 1 skin, 2 eye, 3 hair, 4 jacket, 5 shirt, 6 tie.
const float ag_bust_reflect[7] = {0, 0, 0.1f, 0, 0.05f, 0, 0.1f};
const float ag_bust_specular[7] = {0, 0.2f, 0.9f, 0.15f, 0.1f, 0.05f, 0.4f};

// Set by ag_bust_scene, read by ag_bust_sky: all scenes built here show the latest backdrop.
ag_col ag_bust_backdrop;

// Smooth maximum from ag_smin; with a negated distance it carves one shape out of another with a
// rounded edge.
float ag_smax(float a, float b, float k)
{
    return -ag_smin(-a, -b, k);
}

// y up, the face toward -z.
ag_hit ag_bust_sdf(ag_v3 p)
{
    // Mirrored x: each feature placed at +x appears on both sides.
    ag_v3 m = ag_v(std::abs(p.x), p.y, p.z);
    float head = ag_sd_ellipsoid(p, ag_v(0, 0.2f, 0.02f), ag_v(0.68f, 0.86f, 0.8f));
    head = ag_smin(head, ag_sd_ellipsoid(p, ag_v(0, -0.34f, -0.16f), ag_v(0.5f, 0.5f, 0.56f)), 0.3f);     // jaw
    head = ag_smin(head, ag_sd_ellipsoid(p, ag_v(0, -0.62f, -0.4f), ag_v(0.22f, 0.14f, 0.2f)), 0.12f);     // chin
    head = ag_smin(head, ag_sd_ellipsoid(m, ag_v(0.33f, -0.1f, -0.46f), ag_v(0.2f, 0.17f, 0.2f)), 0.15f);  // cheeks
    head = ag_smin(head, ag_sd_ellipsoid(p, ag_v(0, 0.36f, -0.6f), ag_v(0.48f, 0.13f, 0.2f)), 0.1f);      // brow
    head = ag_smin(head, ag_sd_capsule(p, ag_v(0, 0.24f, -0.72f), ag_v(0, -0.12f, -0.9f), 0.09f), 0.1f);  // nose
    head = ag_smin(head, ag_sd_ellipsoid(p, ag_v(0, -0.15f, -0.88f), ag_v(0.14f, 0.08f, 0.09f)), 0.05f);  // nose tip
    head = ag_smax(head, -ag_sd_sphere(m, ag_v(0.25f, 0.16f, -0.76f), 0.14f), 0.07f);                     // sockets
    head = ag_smin(head, ag_sd_ellipsoid(p, ag_v(0, -0.38f, -0.72f), ag_v(0.2f, 0.05f, 0.08f)), 0.05f);   // upper lip
    head = ag_smin(head, ag_sd_ellipsoid(p, ag_v(0, -0.47f, -0.7f), ag_v(0.17f, 0.055f, 0.08f)), 0.05f);  // lower lip
    // A thin capsule between the upper lip (y -0.38) and lower lip (y -0.47) cuts the mouth line.
    head = ag_smax(head, -ag_sd_capsule(p, ag_v(-0.18f, -0.425f, -0.8f), ag_v(0.18f, -0.425f, -0.8f), 0.012f), 0.02f);
    head = ag_smin(head, ag_sd_ellipsoid(m, ag_v(0.68f, 0.08f, 0.06f), ag_v(0.08f, 0.2f, 0.13f)), 0.05f); // ears
    head = ag_smin(head, ag_sd_capsule(p, ag_v(0, -0.5f, 0.1f), ag_v(0, -1.5f, 0.15f), 0.36f), 0.12f);   // neck
    float lid = ag_sd_sphere(m, ag_v(0.25f, 0.15f, -0.64f), 0.11f);
    // Keeps the lid sphere above y = 0.19 - 0.2 (|x| - 0.25)²; at |x| = 0.45 the edge sits at
    // 0.182.
    lid = ag_smax(lid, -(m.y - 0.19f + 0.2f * (m.x - 0.25f) * (m.x - 0.25f)), 0.01f);
    head = std::min(head, lid);
    ag_hit h{head, 1};
    // The eyeball shares the lid's centre with a smaller radius (0.098 against 0.11), so it shows
    // only below the lid's edge.
    h = ag_closer(h, ag_hit{ag_sd_sphere(m, ag_v(0.25f, 0.15f, -0.64f), 0.098f), 2});
    // Short hair: a cap over the crown, the back and the temples, parted on one side.
    float hair = ag_sd_ellipsoid(p, ag_v(0, 0.36f, 0.08f), ag_v(0.73f, 0.84f, 0.84f));
    // Hairline at y = 0.5, dropping by half the depth past z = -0.35 toward the face: at z = -0.75
    // it is 0.3.
    hair = ag_smax(hair, -(p.y - 0.5f + 0.5f * std::max(-p.z - 0.35f, 0.0f)), 0.06f);
    hair = ag_smax(hair, p.z * 0.35f - p.y + 0.0f, 0.1f);
    // A groove of radius 0.04 along z at x = 0.25, at the crown's top (0.36 + 0.84 = 1.2), parts
    // the hair.
    hair = ag_smax(hair, -ag_sd_capsule(p, ag_v(0.25f, 1.2f, -0.2f), ag_v(0.25f, 1.2f, 0.6f), 0.04f), 0.03f);
    h = ag_closer(h, ag_hit{hair, 3});
    // Shirt collar round the neck, the jacket over the shoulders with a V opening, the tie.
    float collar = ag_smax(ag_sd_capsule(p, ag_v(0, -1.0f, 0.12f), ag_v(0, -1.5f, 0.14f), 0.42f), -(p.y + 1.02f) + 0.15f * p.z, 0.03f);
    h = ag_closer(h, ag_hit{collar, 5});
    float jacket = ag_sd_ellipsoid(p, ag_v(0, -2.05f, 0.25f), ag_v(1.55f, 0.75f, 0.66f));
    // Zero on y = -1.2 - 1.2|x|: at y = -2.0 the V spans |x| < 0.67.
    float v = -(p.y + 1.25f) - 1.2f * std::abs(p.x) + 0.05f; // inside the V when positive
    jacket = ag_smax(jacket, std::min(v, p.z + 0.25f) , 0.02f);
    h = ag_closer(h, ag_hit{jacket, 4});
    float shirt = ag_sd_ellipsoid(p, ag_v(0, -2.0f, 0.3f), ag_v(1.4f, 0.72f, 0.62f));
    h = ag_closer(h, ag_hit{shirt, 5});
    // Radius 0.07 above y = -1.3, widening downward by 0.03 per unit: 0.097 at the capsule's lower
    // end, y = -2.2.
    float tie = ag_sd_capsule(p, ag_v(0, -1.25f, -0.37f), ag_v(0, -2.2f, -0.42f), 0.07f + 0.03f * std::clamp(-(p.y + 1.3f), 0.0f, 1.0f));
    tie = ag_smin(tie, ag_sd_ellipsoid(p, ag_v(0, -1.2f, -0.33f), ag_v(0.1f, 0.08f, 0.08f)), 0.02f); // knot
    h = ag_closer(h, ag_hit{tie, 6});
    return h;
}

ag_col ag_bust_albedo(int mat, ag_v3 p)
{
    switch (mat) {
    case 1: {
        // Blush peaks at |x| 0.34, y -0.12 and fades out 0.25 away, tinting up to 30% pinker.
        float blush = std::clamp(1 - ag_len(ag_v(std::abs(p.x) - 0.34f, p.y + 0.12f, 0)) * 4, 0.0f, 1.0f);
        ag_col skin = ag_mix(ag_col{222, 168, 134}, ag_col{214, 124, 110}, blush * 0.3f);
        if (p.y < -0.39f && p.y > -0.52f && std::abs(p.x) < 0.2f && p.z < -0.6f)
            skin = ag_col{165, 82, 78}; // lips
        // A band 0.035 either side of y = 0.33 + 0.05|x|, for |x| between 0.1 and 0.42, keeping
        // the brows apart.
        if (std::abs(p.y - 0.33f - 0.05f * std::abs(p.x)) < 0.035f && std::abs(p.x) > 0.1f && std::abs(p.x) < 0.42f && p.z < -0.45f)
            skin = ag_col{70, 45, 28}; // brows
        return skin;
    }
    case 2: {
        ag_v3 c = ag_v(p.x < 0 ? -0.25f : 0.25f, 0.15f, -0.64f);
        // Cosine to a fixed gaze slightly toward -x, from the eye's own centre: above 0.93 pupil,
        // above 0.8 iris.
        float a = ag_dot(ag_norm(p - c), ag_norm(ag_v(-0.2f, 0.0f, -1.0f)));
        return a > 0.93f ? ag_col{18, 12, 10} : a > 0.8f ? ag_col{70, 100, 60} : ag_col{235, 230, 225};
    }
    case 3:
        return ag_mix(ag_col{50, 32, 20}, ag_col{80, 52, 30}, ag_noise(p.x * 20, p.y * 20, 17));
    case 4:
        return ag_mix(ag_col{52, 54, 66}, ag_col{64, 66, 80}, ag_noise(p.x * 14, p.y * 14, 23));
    case 5:
        return ag_col{236, 236, 230};
    default: {
        // Red tie with thin diagonal stripes.
        float s = std::fmod(std::abs(p.x + p.y) * 8, 1.0f);
        // Stripes repeat every 1/8 along x + y and the first fifth of each is gold: x + y = 0.01
        // gives s = 0.08, gold.
        return s < 0.2f ? ag_col{220, 190, 90} : ag_col{165, 22, 32};
    }
    }
}

ag_col ag_bust_sky(ag_v3)
{
    return ag_bust_backdrop;
}

} // namespace

ag_scene ag_bust_scene(ag_col backdrop)
{
    ag_bust_backdrop = backdrop;
    return ag_scene{ag_bust_sdf, ag_bust_albedo, ag_bust_sky, ag_bust_reflect, ag_bust_specular,
                    ag_norm(ag_v(-0.5f, 0.5f, -0.7f)), 0.25f};
}
