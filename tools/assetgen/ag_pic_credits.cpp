// pic_credits: a rendered face in a frame beside columns of credit text, on black.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/ag_font.h"
#include "tools/assetgen/ag_letter.h"
#include "tools/assetgen/ag_march.h"
#include "tools/assetgen/ag_noise.h"
#include "tools/assetgen/ag_pics.h"
#include "tools/assetgen/ag_quant.h"

namespace {

// Materials: 1 skin, 2 eye, 3 hair, 4 shirt.
const float ag_face_reflect[5] = {0, 0, 0.15f, 0, 0};
const float ag_face_specular[5] = {0, 0.25f, 0.9f, 0.1f, 0.05f};

// Smooth maximum built from ag_smin by negating both inputs and the result; with a negated second
// distance it carves one shape out of another with a rounded edge.
float ag_smax(float a, float b, float k)
{
    return -ag_smin(-a, -b, k);
}

ag_hit ag_face_sdf(ag_v3 p)
{
    ag_v3 m = ag_v(std::abs(p.x), p.y, p.z); // the face is mirror-symmetric
    float head = ag_sd_ellipsoid(p, ag_v(0, 0.22f, 0.05f), ag_v(0.74f, 0.92f, 0.84f));
    head = ag_smin(head, ag_sd_ellipsoid(p, ag_v(0, -0.32f, -0.18f), ag_v(0.52f, 0.56f, 0.58f)), 0.28f);
    head = ag_smin(head, ag_sd_ellipsoid(m, ag_v(0.36f, -0.08f, -0.48f), ag_v(0.2f, 0.16f, 0.2f)), 0.16f); // cheeks
    head = ag_smin(head, ag_sd_ellipsoid(p, ag_v(0, 0.38f, -0.62f), ag_v(0.5f, 0.12f, 0.2f)), 0.12f);   // brow
    head = ag_smin(head, ag_sd_capsule(p, ag_v(0, 0.22f, -0.74f), ag_v(0, -0.1f, -0.9f), 0.085f), 0.1f); // nose
    head = ag_smin(head, ag_sd_ellipsoid(p, ag_v(0, -0.14f, -0.86f), ag_v(0.13f, 0.07f, 0.09f)), 0.05f); // nose tip
    head = ag_smax(head, -ag_sd_sphere(m, ag_v(0.26f, 0.18f, -0.78f), 0.15f), 0.08f);                       // sockets
    head = ag_smin(head, ag_sd_ellipsoid(p, ag_v(0, -0.36f, -0.74f), ag_v(0.2f, 0.05f, 0.09f)), 0.05f);   // upper lip
    head = ag_smin(head, ag_sd_ellipsoid(p, ag_v(0, -0.45f, -0.72f), ag_v(0.18f, 0.05f, 0.09f)), 0.05f);  // lower lip
    // A thin groove at y = -0.405, between the upper lip (y -0.36) and the lower lip (y -0.45),
    // parts the mouth.
    head = ag_smax(head, -ag_sd_capsule(p, ag_v(-0.17f, -0.405f, -0.82f), ag_v(0.17f, -0.405f, -0.82f), 0.012f), 0.02f);
    head = ag_smin(head, ag_sd_ellipsoid(m, ag_v(0.74f, 0.1f, 0.08f), ag_v(0.08f, 0.2f, 0.13f)), 0.05f);   // ears
    head = ag_smin(head, ag_sd_capsule(p, ag_v(0, -0.6f, 0.15f), ag_v(0, -1.4f, 0.2f), 0.36f), 0.15f);     // neck
    // Upper eyelids: a shell over the top of each eyeball.
    float lid = ag_sd_sphere(m, ag_v(0.26f, 0.17f, -0.66f), 0.112f);
    // Keeps only the part of the lid shell above a curve that lies at m.y = 0.2 over the eye
    // centre and drops away to the sides; the shell (radius 0.112) sits just outside the eyeball
    // (0.1), so it covers the eye's top from about y 0.2 upward.
    lid = ag_smax(lid, -(m.y - 0.2f + 0.25f * (m.x - 0.26f) * (m.x - 0.26f)), 0.01f);
    // A hard minimum, not smin, so the lid keeps a crisp edge over the eyeball while sharing the
    // skin material.
    head = std::min(head, lid);
    ag_hit h{head, 1};
    h = ag_closer(h, ag_hit{ag_sd_sphere(m, ag_v(0.26f, 0.17f, -0.66f), 0.1f), 2});
    // Hair: a cap over the top and back of the head, cut off above the brow.
    float hair = ag_sd_ellipsoid(p, ag_v(0, 0.34f, 0.12f), ag_v(0.8f, 0.9f, 0.86f));
    // Removes hair below y = 0.42, with the cut dropping 0.6 per unit forward of z = -0.3; at z =
    // -0.7 it lies at y = 0.18.
    hair = ag_smax(hair, -(p.y - 0.42f + 0.6f * std::max(-p.z - 0.3f, 0.0f)), 0.05f);
    // Trims the underside so hair stays above y = 0.1 + 0.3 z; at the back, z = 0.9, that is y =
    // 0.37.
    hair = ag_smax(hair, p.z * 0.3f - p.y + 0.1f, 0.1f);
    h = ag_closer(h, ag_hit{hair, 3});
    float body = ag_sd_ellipsoid(p, ag_v(0, -1.62f, 0.25f), ag_v(1.4f, 0.5f, 0.62f));
    h = ag_closer(h, ag_hit{body, 4});
    return h;
}

ag_col ag_face_albedo(int mat, ag_v3 p)
{
    switch (mat) {
    case 1: {
        // Blush is 1 at each cheek centre (|x| 0.36, y -0.1) and fades to 0 at distance 0.25 in
        // the xy plane; it tints the skin by at most 35%.
        float blush = std::clamp(1 - ag_len(ag_v(std::abs(p.x) - 0.36f, p.y + 0.1f, 0)) * 4, 0.0f, 1.0f);
        ag_col skin = ag_mix(ag_col{224, 172, 140}, ag_col{220, 130, 120}, blush * 0.35f);
        // The z test keeps the lip colour on the front of the face.
        if (p.y < -0.37f && p.y > -0.5f && std::abs(p.x) < 0.19f && p.z < -0.6f)
            skin = ag_col{170, 80, 80}; // lips
        return skin;
    }
    case 2: {
        // The eye centre is chosen by the hit point's side, matching the mirrored eyeball spheres.
        ag_v3 c = ag_v(p.x < 0 ? -0.26f : 0.26f, 0.17f, -0.66f);
        ag_v3 look = ag_norm(ag_v(0.25f, 0.0f, -1.0f));
        // Cosine between the outward direction from the eye centre and the gaze: above 0.93 pupil,
        // above 0.8 iris, otherwise white.
        float a = ag_dot(ag_norm(p - c), look);
        return a > 0.93f ? ag_col{20, 14, 10} : a > 0.8f ? ag_col{60, 110, 140} : ag_col{235, 230, 225};
    }
    case 3:
        return ag_col{70, 40, 22};
    default:
        return ag_mix(ag_col{40, 50, 90}, ag_col{60, 75, 130}, ag_noise(p.x * 12, p.y * 12, 61));
    }
}

ag_col ag_face_sky(ag_v3 d)
{
    // Upward-looking directions give the lighter blue; d.y of -0.5 or below gives the darkest.
    return ag_mix(ag_col{28, 36, 60}, ag_col{70, 90, 120}, std::clamp(d.y + 0.5f, 0.0f, 1.0f));
}

struct ag_credit_line {
    bool heading;
    const char *text;
};

const ag_credit_line ag_credits_left[] = {
    {true, "CODE"},      {false, "Hallvar"},      {false, "Tesk"},   {true, "MUSIC"},
    {false, "Oribel"},   {true, "GRAPHICS"},     {false, "Nyx Amarel"}, {false, "Pokko"},
    {true, "3D OBJECTS"}, {false, "Stellan Voe"},
};
const ag_credit_line ag_credits_right[] = {
    {true, "ANIMATION"}, {false, "Kirra"},     {true, "SUPPORT"},    {false, "Jalo Kestin"},
    {false, "Mirja Uuttu"}, {true, "GREETINGS"}, {false, "Quarn"},  {false, "Velvet Ostrich"},
    {false, "Haze & Mica"}, {false, "Teal Column"},
};

void ag_credits_column(ag_rgb &canvas, const ag_credit_line *lines, int n, int cx, int top)
{
    int y = top;
    for (int i = 0; i < n; i++) {
        const ag_credit_line &l = lines[i];
        // Headings get an extra 6-pixel gap, except a heading on the first line of a column.
        if (l.heading && i)
            y += 6;
        ag_alpha t = ag_text(l.heading ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf", l.text, l.heading ? 11 : 10, 1);
        ag_letter_style st = l.heading
                                 ? ag_letter_style{ag_col{255, 210, 120}, ag_col{230, 130, 40}, ag_col{0, 0, 0}, 0, 0}
                                 : ag_letter_style{ag_col{225, 230, 240}, ag_col{170, 180, 200}, ag_col{0, 0, 0}, 0, 0};
        ag_letter(canvas, t, cx, y, st);
        // Headings advance 15 rows and names 13, matching their point sizes 11 and 10.
        y += l.heading ? 15 : 13;
    }
}

} // namespace

ag_picture ag_pic_credits()
{
    ag_rgb canvas = ag_rgb_make(320, 240, ag_col{0, 0, 0});
    ag_scene scene{ag_face_sdf, ag_face_albedo, ag_face_sky, ag_face_reflect, ag_face_specular,
                   ag_norm(ag_v(-0.55f, 0.55f, -0.65f)), 0.22f};
    ag_rgb face = ag_render(scene, 132, 176, ag_v(1.15f, 0.25f, -3.7f), ag_v(0.0f, -0.12f, 0.0f), 0.68f);
    // The frame is drawn before the face is copied into the same 132 x 176 rectangle, so the
    // render covers anything the frame puts inside it.
    ag_frame(canvas, 14, 32, 132, 176, 4, ag_col{150, 150, 165});
    ag_blit(canvas, face, 14, 32);

    ag_alpha title = ag_text("DejaVuSans-Bold.ttf", "CREDITS", 18, 1);
    ag_letter(canvas, title, 238, 12,
              ag_letter_style{ag_col{255, 255, 255}, ag_col{120, 170, 255}, ag_col{0, 0, 0}, 0, 0});
    // The line count comes from the array size, so adding credit lines needs no other change.
    ag_credits_column(canvas, ag_credits_left, (int)(sizeof ag_credits_left / sizeof *ag_credits_left), 196, 44);
    ag_credits_column(canvas, ag_credits_right, (int)(sizeof ag_credits_right / sizeof *ag_credits_right), 276, 44);
    return ag_quantize(canvas, 256, true, 2.0f);
}
