// The mask wipe and the cross-fade between two frames.
#pragma once
#include <cstdint>

uint32_t *fx_wipe_frame(int32_t level, const uint8_t *mask, const uint32_t *a, const uint32_t *b,
                        uint32_t *dst);
uint32_t *fx_crossfade_frame(int32_t level, const uint32_t *a, const uint32_t *b, uint32_t *dst);
