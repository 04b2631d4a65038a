// The mask wipe and the cross-fade between two frames.
#pragma once
#include <cstdint>

// Weights of the cross-fade's two frames for the level of its last call (byte -> byte).
extern uint8_t fx_crossfade_weight_a[256];
extern uint8_t fx_crossfade_weight_b[256];

// Levels clamp to 0..255. dst may be a or b: each pixel is read from both before it is written.
uint32_t *fx_wipe_frame(int32_t level, const uint8_t *mask, const uint32_t *a, const uint32_t *b,
                        uint32_t *dst);
uint32_t *fx_crossfade_frame(int32_t level, const uint32_t *a, const uint32_t *b, uint32_t *dst);
