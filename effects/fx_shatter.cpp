// Shatter effect: 512 fan triangles through the 32-bit affine texture filler.
#include "effects/fx_shatter.h"

#include <cmath>
#include <cstring>

#include "picture/frame.h"

raster_vertex fx_shatter_triangles[fx_shatter_count][3];
raster_vertex fx_shatter_work[3];
texture *fx_shatter_texture;
texture *(*fx_shatter_tex_alloc)(int32_t bits) = tex_alloc;

constexpr double fx_shatter_pi = 3.14159265358979323846;
constexpr int fx_shatter_mode_texture = 4;

// Sines and cosines of the whole ring points 0 to 512, worked out once at set-up with the
// very expressions the frame would use: sin(k pi / 16) for the lobes, cos and sin of
// k pi / 256 for the pull-in targets.
static double fx_shatter_lobe[fx_shatter_count + 1];
static double fx_shatter_ring_cos[fx_shatter_count + 1];
static double fx_shatter_ring_sin[fx_shatter_count + 1];

static void fx_shatter_make_tables()
{
    for (int k = 0; k <= fx_shatter_count; k++) {
        fx_shatter_lobe[k] = std::sin(k * fx_shatter_pi / 16);
        double a = k * fx_shatter_pi / 256;
        fx_shatter_ring_cos[k] = std::cos(a);
        fx_shatter_ring_sin[k] = std::sin(a);
    }
}

// Border point j: screen point and texel, whole units. Each edge of the screen takes 128
// points, clockwise from the top-left corner; the last of each edge is the first of the next.
static raster_vertex fx_shatter_border(int j)
{
    int k = j % 128;
    raster_vertex v{};
    switch (j / 128) {
    case 0: // top, left to right
        v.x = 319 * k / 127, v.y = 0, v.u = 253 * k / 127, v.v = 2;
        break;
    case 1: // right, top to bottom
        v.x = 319, v.y = 239 * k / 127, v.u = 253, v.v = 239 * k / 127;
        break;
    case 2: // bottom, right to left
        v.x = 319 * (127 - k) / 127, v.y = 239, v.u = 253 * (127 - k) / 127, v.v = 239;
        break;
    default: // left, bottom to top
        v.x = 0, v.y = 239 * (127 - k) / 127, v.u = 0, v.v = 237 * (127 - k) / 127 + 2;
        break;
    }
    return v;
}

void fx_shatter_init()
{
    fx_shatter_make_tables();
    for (int j = 0; j < fx_shatter_count; j++) {
        raster_vertex *t = fx_shatter_triangles[j];
        t[0] = fx_shatter_border(j);
        t[1] = fx_shatter_border((j + 1) % fx_shatter_count);
        t[2] = raster_vertex{160, 120, 128, 128, 0, 0, 0, 0};
        for (int c = 0; c < 3; c++) {
            t[c].x <<= 8, t[c].y <<= 8; // 24.8
            t[c].u <<= 8, t[c].v <<= 8; // 8.8
        }
    }
    fx_shatter_texture = fx_shatter_tex_alloc(32);
    // Texel rows 240 to 255 and the spare texels are never filled from the picture; the
    // filler may round into them at the bottom edge, so they read as black.
    if (fx_shatter_texture)
        std::memset(fx_shatter_texture, 0, (size_t)tex_texels * 4);
    poly_set_texture(fx_shatter_texture, 1);
    poly_set_screen(frame_width, frame_height, 32);
    poly_set_mode(fx_shatter_mode_texture);
}

// The picture squeezed from 320 to 256 columns: columns 4, 9, 14, ... are left out.
static void fx_shatter_refill(const uint32_t *picture)
{
    // Texel c reads column (320 c) >> 8: texels 4k to 4k + 3 are columns 5k to 5k + 3.
    uint32_t *tex = (uint32_t *)fx_shatter_texture;
    for (int r = 0; r < frame_height; r++)
        for (int k = 0; k < 64; k++)
            std::memcpy(tex + r * 256 + 4 * k, picture + r * frame_width + 5 * k, 4 * sizeof *tex);
}

// Ring radius of point k: 110, with 16 lobes of up to 10 pixels weighted by g.
static double fx_shatter_radius(int k, double g)
{
    return 110 + 10 * g * fx_shatter_lobe[k];
}

// Pull-in: from the stored point toward ring point k by the fraction time / 1024, worked in
// 24.8 from the stored value and its whole pixels.
static void fx_shatter_pull(raster_vertex *v, int k, double r, int32_t time)
{
    double tx = 160 - r * fx_shatter_ring_cos[k], ty = 120 - r * fx_shatter_ring_sin[k];
    v->x = (int32_t)(v->x - 0.25 * time * ((v->x >> 8) - tx));
    v->y = (int32_t)(v->y - 0.25 * time * ((v->y >> 8) - ty));
}

// Ring point at angle phi (ring points) around a centre at (cx, 120), as a 24.8 position.
static void fx_shatter_ring(raster_vertex *v, double phi, double r, double cx)
{
    double a = phi * fx_shatter_pi / 256;
    v->x = (int32_t)((cx - r * std::cos(a)) * 256);
    v->y = (int32_t)((120 - r * std::sin(a)) * 256);
}

void fx_shatter_frame(uint32_t *frame, const uint32_t *picture, int32_t time)
{
    if (!fx_shatter_texture)
        return;
    poly_target = frame;
    fx_shatter_refill(picture);
    double g = time <= 511 ? 0 : time <= 1023 ? (time - 511) / 512.0 : 1;
    // The centre moves left ever faster until the sine reaches 1 (u = 1280), then steadily.
    int32_t u = time - 1024, m = u / 10;
    double c = 1;
    if (time > 1023)
        c = 1 - u * std::sin((m < 128 ? m : 128) * fx_shatter_pi / 256) / 1024;
    for (int j = 0; j < fx_shatter_count; j++) {
        std::memcpy(fx_shatter_work, fx_shatter_triangles[j], sizeof fx_shatter_work);
        double r0 = fx_shatter_radius(j, g), r1 = fx_shatter_radius(j + 1, g);
        if (time <= 1023) {
            fx_shatter_pull(&fx_shatter_work[0], j, r0, time);
            fx_shatter_pull(&fx_shatter_work[1], j + 1, r1, time);
        } else {
            double phi = j - 0.1 * u;
            fx_shatter_ring(&fx_shatter_work[0], phi, r0, 160 * c);
            fx_shatter_ring(&fx_shatter_work[1], phi + 1, r1, 160 * c);
            fx_shatter_work[2].x = (int32_t)(160 * c * 256);
        }
        poly_draw(3, fx_shatter_work);
    }
}

void fx_shatter_free()
{
    tex_free(fx_shatter_texture);
    fx_shatter_texture = nullptr;
}
