// Fire effect: a burning ring of spline segments in an 8-bit heat canvas.
#pragma once
#include <atomic>
#include <cstdint>

// Raised by the music-sync callback inside a signal handler: read and written whole.
extern std::atomic<int32_t> fx_fire_count;
extern uint8_t fx_fire_palette[768];
extern "C" float step;

void fx_fire_init();
void fx_fire_frame(uint8_t *canvas, int32_t t);
void fx_fire_grow(int32_t n);
