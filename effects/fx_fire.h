// Fire effect: a burning ring of spline segments in an 8-bit heat canvas. The canvas is the
// caller's: 320 x 200 heat values with two more rows of 0 below it, which the filter reads.
#pragma once
#include <atomic>
#include <cstdint>

constexpr int fx_fire_width = 320;
constexpr int fx_fire_height = 200;
constexpr int fx_fire_max_points = 50;  // control points a frame keeps

// Raised by the music-sync callback inside a signal handler: read and written whole.
extern std::atomic<int32_t> fx_fire_count;  // ring size in tenths
extern int32_t fx_fire_points;
extern float fx_fire_phase_a, fx_fire_phase_b, fx_fire_phase_c;
extern float fx_fire_radius_base, fx_fire_radius, fx_fire_spread;
extern int32_t fx_fire_ramp_factor;
extern uint8_t fx_fire_ramp[256];
extern float fx_fire_tcb[6];  // T1, C1, B1 at a segment's start, T2, C2, B2 at its end
extern uint8_t fx_fire_stamp[fx_fire_width * fx_fire_height];
extern uint8_t fx_fire_palette[768];
extern "C" float step;  // the spline parameter step, exported under this name

void fx_fire_init();
void fx_fire_frame(uint8_t *canvas, int32_t t);
void fx_fire_grow(int32_t n);

// The parts of a frame, in their order. Control points are (x, y) pairs; the ring's returns
// the number it built.
int32_t fx_fire_ring(float *points, int32_t n);
void fx_fire_build_ramp(int32_t k);
void fx_fire_filter(uint8_t *canvas);
void fx_fire_spline(const float *points, uint8_t *canvas);
void fx_fire_blob(int32_t x, int32_t y, int32_t unused, uint8_t *canvas);
