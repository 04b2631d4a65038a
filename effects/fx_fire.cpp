// Fire effect: the ring of control points, the tension-continuity-bias segments stamped with
// blobs, the upward filter through the heat ramp and the ring's growth with the music.
#include "effects/fx_fire.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "assets/assets.h"
#include "picture/iff.h"

std::atomic<int32_t> fx_fire_count{60};
int32_t fx_fire_points = 6;
float fx_fire_phase_a = 0, fx_fire_phase_b = 0, fx_fire_phase_c = 0;
float fx_fire_radius_base = 50.0f;
float fx_fire_radius, fx_fire_spread;
int32_t fx_fire_ramp_factor = 30;
uint8_t fx_fire_ramp[256];
float fx_fire_tcb[6];
uint8_t fx_fire_stamp[fx_fire_width * fx_fire_height];
uint8_t fx_fire_palette[768];
extern "C" {
float step = 0.05f;
}

static const double fx_fire_two_pi = 6.283185307179586;
static const int fx_fire_heat_max = 60;
static const int fx_fire_blob_size = 20;

void fx_fire_build_ramp(int32_t k)
{
    for (int i = 0; i < 256; i++) {
        int v = i * k / 120;
        fx_fire_ramp[i] = (uint8_t)(v < 40 ? v : 40);
    }
}

void fx_fire_init()
{
    if (!iff_decode(pic_fire_blob, fx_fire_stamp, fx_fire_palette)) {
        std::printf("%s", iff_message);
        return;
    }
    for (uint8_t &s : fx_fire_stamp)
        s = s ? 1 : 0;
    fx_fire_build_ramp(fx_fire_ramp_factor);
}

void fx_fire_grow(int32_t n)
{
    if (fx_fire_count.load(std::memory_order_relaxed) <= 449)
        fx_fire_count.fetch_add(n, std::memory_order_relaxed);
}

// n ring positions visited zig-zag (for n = 6: 1, 4, 3, 2, 5, 0, 7, -2, 9), n + 3 points so
// that n segments each have a point before and after them. The remainder keeps the sign of j,
// as the angle does not care.
int32_t fx_fire_ring(float *points, int32_t n)
{
    double a = fx_fire_phase_a, r = fx_fire_radius, w = fx_fire_spread;
    for (int32_t i = 0; i < n + 3; i++) {
        int32_t j = i % 2 == 0 ? i + 1 : (n - i) % 2 == 0 ? n - i + 1 : n - i - 1;
        int32_t m = j % n;
        double u = 10 * m * fx_fire_two_pi / w;
        points[2 * i] = (float)(160 + r * std::sin(a + 0.5 * std::sin(0.9 * a) + u));
        points[2 * i + 1] = (float)(100 + 0.8 * r * std::cos(a + 0.5 * std::sin(0.8 * a) + u));
    }
    return n + 3;
}

// Each byte from its own old value and the old values of the two below it, so heat rises and
// cools; the last two rows read the two zero rows below the canvas.
void fx_fire_filter(uint8_t *canvas)
{
    for (int i = 0; i < fx_fire_width * fx_fire_height; i++)
        canvas[i] = fx_fire_ramp[canvas[i] + canvas[i + fx_fire_width] + canvas[i + 2 * fx_fire_width]];
}

void fx_fire_blob(int32_t x, int32_t y, int32_t, uint8_t *canvas)
{
    for (int32_t k = 0; k < fx_fire_blob_size; k++) {
        int32_t cy = y - 10 + k;
        if (cy < 0 || cy >= fx_fire_height)
            continue;
        for (int32_t c = 0; c < fx_fire_blob_size; c++) {
            int32_t cx = x - 10 + c;
            if (cx < 0 || cx >= fx_fire_width)
                continue;
            int v = canvas[cy * fx_fire_width + cx] + fx_fire_stamp[k * fx_fire_width + c];
            canvas[cy * fx_fire_width + cx] = (uint8_t)(v < fx_fire_heat_max ? v : fx_fire_heat_max);
        }
    }
}

// One segment from the second point to the third, in single precision as the weights and
// coefficients are kept; the end point is the next segment's start and is not stamped here.
void fx_fire_spline(const float *points, uint8_t *canvas)
{
    const float *k = fx_fire_tcb;
    float g1 = 0.5f * (1 - k[0]) * (1 + k[1]) * (1 + k[2]);
    float g2 = 0.5f * (1 - k[0]) * (1 - k[1]) * (1 - k[2]);
    float g3 = 0.5f * (1 - k[3]) * (1 + k[4]) * (1 - k[5]);
    float g4 = 0.5f * (1 - k[3]) * (1 - k[4]) * (1 + k[5]);
    float c3[2], c2[2], c1[2], c0[2];
    for (int e = 0; e < 2; e++) {
        float p0 = points[e], p1 = points[2 + e], p2 = points[4 + e], p3 = points[6 + e];
        float d1 = g1 * (p1 - p0) + g2 * (p2 - p1);
        float d2 = g3 * (p2 - p1) + g4 * (p3 - p2);
        c3[e] = 2 * p1 - 2 * p2 + d1 + d2;
        c2[e] = -3 * p1 + 3 * p2 - 2 * d1 - d2;
        c1[e] = d1;
        c0[e] = p1;
    }
    // Twenty samples: twenty times the stored step is just above 1.
    for (double s = 0; s <= 1; s += step) {
        double x = c3[0] * s * s * s + c2[0] * s * s + c1[0] * s + c0[0];
        double y = c3[1] * s * s * s + c2[1] * s * s + c1[1] * s + c0[1];
        fx_fire_blob((int32_t)x, (int32_t)y, 1, canvas);
    }
}

static void fx_fire_shape(double b)
{
    fx_fire_tcb[0] = (float)(3 * std::sin(0.02345 * b));
    fx_fire_tcb[1] = (float)(3 * std::sin(0.01324987 * b));
    fx_fire_tcb[2] = (float)(3 * std::sin(0.0312978 * b));
    fx_fire_tcb[3] = (float)(3 * std::sin(0.02348 * b));
    fx_fire_tcb[4] = (float)(3 * std::sin(0.07872 * b));
    fx_fire_tcb[5] = (float)(3 * std::sin(0.092978 * b));
}

void fx_fire_frame(uint8_t *canvas, int32_t t)
{
    fx_fire_phase_a = (float)(0.021 * t);
    fx_fire_phase_b = (float)(0.123 * t);
    fx_fire_phase_c = (float)(0.147 * t);
    double a = fx_fire_phase_a;
    fx_fire_radius = (float)(fx_fire_radius_base * (1.5 + 0.25 * std::cos(1.6 * a)));
    // Read once: the music may raise it while the frame runs.
    int32_t count = fx_fire_count.load(std::memory_order_relaxed);
    fx_fire_spread = (float)((4 + 0.5 * std::sin(a)) * count * 0.25);
    fx_fire_points = count / 10;
    // A ring needs at least one segment, and no more than the points kept allow (the music
    // stops at 45 segments; only a larger amount handed to fx_fire_grow goes past 47).
    int32_t n = fx_fire_points;
    if (n > fx_fire_max_points - 3)
        n = fx_fire_max_points - 3;
    float points[2 * fx_fire_max_points];
    if (n > 0)
        fx_fire_ring(points, n);
    fx_fire_ramp_factor = (int32_t)(29 + std::sin((double)fx_fire_phase_c) + std::rand() % 4);
    fx_fire_build_ramp(fx_fire_ramp_factor);
    fx_fire_filter(canvas);
    for (int32_t i = 0; i < n; i++) {
        fx_fire_shape(i % 2 ? (double)fx_fire_phase_b : 1.4 * fx_fire_phase_b);
        fx_fire_spline(points + 2 * i, canvas);
    }
}
