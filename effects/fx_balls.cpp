// Balls effect: the simulation in doubles, the disc and shadow drawer in integers, the frame.
#include "effects/fx_balls.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "assets/assets.h"
#include "picture/frame.h"
#include "picture/iff.h"
#include "picture/pal.h"

double fx_balls_x[fx_balls_count], fx_balls_y[fx_balls_count], fx_balls_z[fx_balls_count];
double fx_balls_vx[fx_balls_count], fx_balls_vy[fx_balls_count], fx_balls_vz[fx_balls_count];
int32_t fx_balls_steps_done = 0;
uint8_t fx_balls_pair_done[fx_balls_count][fx_balls_count];
fx_balls_order_entry fx_balls_order[fx_balls_count];
uint8_t fx_balls_isqrt[fx_balls_isqrt_size];

uint32_t *fx_balls_out;
uint32_t *fx_balls_texture;
uint32_t *fx_balls_overlay;
uint32_t *fx_balls_background;
uint8_t *fx_balls_pic8;
uint8_t fx_balls_palette[768];

void *(*fx_balls_alloc)(size_t size) = std::malloc;

// Returned while the set-up has failed: the frame stays black.
static uint32_t fx_balls_black[frame_pixels];

// Velocities are whole multiples of these per sub-step.
static const double fx_balls_k = 1.0 / 1050;
static const double fx_balls_k3 = 1.0 / 350;
static const double fx_balls_gravity = 0.00857142857142857;

static const int fx_balls_radius = 30;
static const double fx_balls_focal = 70;
static const int fx_balls_overlay_top = 70;     // first overlay row of the picture
static const int fx_balls_overlay_rows = 140;
static const int fx_balls_overlay_cols = 120;
static const int fx_balls_overlay_screen_row = 100;

// The remainder of a non-negative rand() result. The generator is never seeded, but the fire
// takes one number from it for every frame it draws, so where the balls start and how they are
// thrown in follow from how many fire frames came before: the same in every run of the
// synchronous show harness, which draws the same frames each time, but not in the running demo,
// where a slow frame lets ticks pass undrawn, so the count and the balls differ between runs.
static int fx_balls_rand(int m)
{
    return std::rand() % m;
}

static void fx_balls_place(int i)
{
    fx_balls_x[i] = fx_balls_rand(200) - 100;
    fx_balls_y[i] = fx_balls_rand(300) - 200;
    fx_balls_z[i] = fx_balls_rand(100) + 110;
    fx_balls_vy[i] = fx_balls_k * (fx_balls_rand(90) + 10);
    fx_balls_vx[i] = fx_balls_k * (fx_balls_rand(200) - 100);
    fx_balls_vz[i] = fx_balls_k * (fx_balls_rand(100) - 50);
}

static void fx_balls_throw_in(int i)
{
    fx_balls_x[i] = fx_balls_rand(200) - 100;
    fx_balls_y[i] = fx_balls_rand(300) - 450;
    fx_balls_z[i] = fx_balls_rand(30) + 80;
    fx_balls_vy[i] = fx_balls_k * (fx_balls_rand(90) + 10);
    fx_balls_vx[i] = fx_balls_k3 * (fx_balls_rand(300) - 150);
    fx_balls_vz[i] = fx_balls_k * fx_balls_rand(50);
}

static void fx_balls_build_isqrt()
{
    fx_balls_isqrt[0] = 0;
    for (int k = 1, i = 1; i < fx_balls_isqrt_size; k++)
        for (int e = 0; e < 2 * k + 1 && i < fx_balls_isqrt_size; e++, i++)
            fx_balls_isqrt[i] = (uint8_t)k;
}

static void fx_balls_release()
{
    std::free(fx_balls_out);
    std::free(fx_balls_texture);
    std::free(fx_balls_overlay);
    std::free(fx_balls_background);
    std::free(fx_balls_pic8);
    fx_balls_out = fx_balls_texture = fx_balls_overlay = fx_balls_background = nullptr;
    fx_balls_pic8 = nullptr;
}

void fx_balls_init()
{
    for (int i = 0; i < fx_balls_count; i++)
        fx_balls_place(i);
    fx_balls_out = (uint32_t *)fx_balls_alloc(frame_bytes);
    fx_balls_texture = (uint32_t *)fx_balls_alloc(179200);
    fx_balls_overlay = (uint32_t *)fx_balls_alloc(204800);
    fx_balls_background = (uint32_t *)fx_balls_alloc(frame_bytes);
    fx_balls_pic8 = (uint8_t *)fx_balls_alloc(frame_pixels + 1);
    if (!fx_balls_out || !fx_balls_texture || !fx_balls_overlay || !fx_balls_background ||
        !fx_balls_pic8) {
        // A frame with any buffer missing would draw through it: keep none, draw black.
        fx_balls_release();
        return;
    }
    iff_decode(pic_balls_bg, fx_balls_pic8, fx_balls_palette);
    pal_convert(fx_balls_pic8, fx_balls_palette, fx_balls_background, frame_pixels);
    iff_decode(pic_balls_tex, fx_balls_pic8, fx_balls_palette);
    pal_convert(fx_balls_pic8, fx_balls_palette, fx_balls_texture, 32000);
    iff_decode(pic_balls_overlay, fx_balls_pic8, fx_balls_palette);
    pal_convert(fx_balls_pic8 + fx_balls_overlay_top * frame_width, fx_balls_palette,
                fx_balls_overlay, fx_balls_overlay_rows * frame_width);
    fx_balls_build_isqrt();
}

void fx_balls_free()
{
    fx_balls_release();
}

// Ball i hands its velocity along the line of centres to j when it moves towards j, and j its
// former velocity to i when j moves towards i.
static void fx_balls_collide(int i, int j)
{
    double dx = fx_balls_x[j] - fx_balls_x[i];
    double dy = fx_balls_y[j] - fx_balls_y[i];
    double dz = fx_balls_z[j] - fx_balls_z[i];
    double q2 = dx * dx + dy * dy + dz * dz;
    // Two balls on the same centre have no line between them: they pass through each other
    // rather than turning every coordinate into NaN.
    if (q2 > 961 || q2 == 0)
        return;
    double len = std::sqrt(q2);
    double nx = dx / len, ny = dy / len, nz = dz / len;
    double ox = fx_balls_vx[j], oy = fx_balls_vy[j], oz = fx_balls_vz[j];
    double p = fx_balls_vx[i] * nx + fx_balls_vy[i] * ny + fx_balls_vz[i] * nz;
    if (p >= 0) {
        fx_balls_vx[i] -= p * nx, fx_balls_vy[i] -= p * ny, fx_balls_vz[i] -= p * nz;
        fx_balls_vx[j] += p * nx, fx_balls_vy[j] += p * ny, fx_balls_vz[j] += p * nz;
    }
    double mx = -nx, my = -ny, mz = -nz;
    double q = ox * mx + oy * my + oz * mz;
    if (q >= 0) {
        fx_balls_vx[j] -= q * mx, fx_balls_vy[j] -= q * my, fx_balls_vz[j] -= q * mz;
        fx_balls_vx[i] += q * mx, fx_balls_vy[i] += q * my, fx_balls_vz[i] += q * mz;
    }
}

void fx_balls_substep()
{
    std::memset(fx_balls_pair_done, 0, sizeof fx_balls_pair_done);
    for (int i = 0; i < fx_balls_count; i++) {
        fx_balls_x[i] += fx_balls_vx[i];
        fx_balls_y[i] += fx_balls_vy[i];
        fx_balls_vy[i] += fx_balls_gravity;
        fx_balls_z[i] += fx_balls_vz[i];
    }
    for (int i = 0; i < fx_balls_count; i++) {
        // The floor is the only place that moves a ball back; nothing else corrects overlap.
        if (fx_balls_y[i] + fx_balls_radius >= 100) {
            fx_balls_vy[i] = -0.93 * fx_balls_vy[i];
            fx_balls_y[i] += fx_balls_vy[i];
        }
        if (fx_balls_x[i] - fx_balls_radius < -200)
            fx_balls_vx[i] = -fx_balls_vx[i];
        if (fx_balls_x[i] + fx_balls_radius > 500)
            fx_balls_throw_in(i);
        if (fx_balls_z[i] + fx_balls_radius > 250 || fx_balls_z[i] - fx_balls_radius < 40)
            fx_balls_vz[i] = -fx_balls_vz[i];
        // Marked before the distance test: each unordered pair once a sub-step, at the turn
        // of its lower-numbered ball.
        for (int j = 0; j < fx_balls_count; j++) {
            if (j == i || fx_balls_pair_done[i][j] || fx_balls_pair_done[j][i])
                continue;
            fx_balls_pair_done[i][j] = 1;
            fx_balls_collide(i, j);
        }
        fx_balls_order[i] = {fx_balls_z[i], i};
    }
}

// Farthest first; depths less than a unit apart compare equal (the difference truncates).
int fx_balls_compare(const void *a, const void *b)
{
    const fx_balls_order_entry *ea = (const fx_balls_order_entry *)a;
    const fx_balls_order_entry *eb = (const fx_balls_order_entry *)b;
    return (int32_t)(eb->depth - ea->depth);
}

// A shadow (top byte of style set) is a disc squashed to a third of its height that halves the
// background under it, so shadows that overlap do not darken each other. A ball is the disc
// of its texture cell, 50 texels across the diameter in 16.16 steps.
void fx_balls_draw_ball(int32_t cx, int32_t cy, int32_t r, int32_t style, uint32_t *dst)
{
    if (r < 1 || r > 100)
        return;
    int32_t r2 = r * r;
    int32_t s = 3276800 / (2 * r + 1);  // 16.16 texels a pixel
    bool shadow = ((uint32_t)style >> 24) != 0;
    int32_t h = shadow ? r / 3 : r;
    int32_t weight = shadow ? 9 : 1;
    int32_t cell = ((style & 1) ? 51 : 0) + ((style & 2) ? 102 : 0);
    int32_t v = 0;  // 16.16 texel row
    for (int32_t dy = -h; dy <= h; dy++) {
        v += s;  // also on the rows skipped below
        int32_t y = cy + dy;
        if (y < 0 || y >= frame_height)
            continue;
        int32_t half = fx_balls_isqrt[r2 - weight * dy * dy + 1];
        if (half == 0)
            continue;
        int32_t left = cx - half < 0 ? 0 : cx - half;
        int32_t right = cx + half > frame_width - 1 ? frame_width - 1 : cx + half;
        if (right < 0 || left > frame_width - 1 || left > right)
            continue;
        uint32_t *row = dst + y * frame_width;
        if (shadow) {
            const uint32_t *bg = fx_balls_background + y * frame_width;
            for (int32_t x = left; x <= right; x++)
                row[x] = (bg[x] >> 1) & 0x7F7F7F;
            continue;
        }
        const uint32_t *tex = fx_balls_texture + (v >> 16) * frame_width + cell;
        // Whole texels only at the start: a row cut by the left edge starts mid-disc.
        int32_t u = (51 * (left - cx + r + 1) / (2 * r + 1)) * 65536;
        for (int32_t x = left; x <= right; x++, u += s)
            row[x] = tex[u >> 16];
    }
}

static void fx_balls_project(int i, int32_t *cx, int32_t *cy, int32_t *r, double y)
{
    double x = fx_balls_x[i], z = fx_balls_z[i];
    *cx = (int32_t)(fx_balls_focal * x / z + 160);
    *cy = (int32_t)(fx_balls_focal * y / z + 120);
    // The projected right edge minus the projected centre, in that form.
    *r = (int32_t)((x + fx_balls_radius) * fx_balls_focal / z - x * fx_balls_focal / z);
}

static void fx_balls_draw_overlay(int32_t f)
{
    int32_t col0 = f ? 160 : 0;
    for (int k = 0; k < fx_balls_overlay_rows; k++) {
        const uint8_t *mask = fx_balls_pic8 + (fx_balls_overlay_top + k) * frame_width + col0;
        const uint32_t *src = fx_balls_overlay + k * frame_width + col0;
        uint32_t *row = fx_balls_out + (fx_balls_overlay_screen_row + k) * frame_width;
        for (int c = 0; c < fx_balls_overlay_cols; c++)
            if (mask[c])
                row[c] = src[c];
    }
}

uint32_t *fx_balls_frame(int32_t steps, int32_t f)
{
    if (!fx_balls_out) {
        std::memset(fx_balls_black, 0, sizeof fx_balls_black);
        return fx_balls_black;
    }
    std::memcpy(fx_balls_out, fx_balls_background, frame_bytes);
    for (; fx_balls_steps_done < steps; fx_balls_steps_done++)
        for (int k = 0; k < 7; k++)
            fx_balls_substep();
    std::qsort(fx_balls_order, fx_balls_count, sizeof fx_balls_order[0], fx_balls_compare);
    int32_t cx, cy, r;
    for (const fx_balls_order_entry &e : fx_balls_order) {
        fx_balls_project(e.ball, &cx, &cy, &r, 100);  // the floor line below the ball
        fx_balls_draw_ball(cx, cy, r, (int32_t)0xFF00003C, fx_balls_out);
    }
    for (const fx_balls_order_entry &e : fx_balls_order) {
        fx_balls_project(e.ball, &cx, &cy, &r, fx_balls_y[e.ball]);
        fx_balls_draw_ball(cx, cy, r, (e.ball & 1) + (f ? 2 : 0), fx_balls_out);
    }
    fx_balls_draw_overlay(f);
    return fx_balls_out;
}
