// Shatter effect.
#pragma once
#include <cstdint>

void fx_shatter_init();
void fx_shatter_frame(uint32_t *frame, const uint32_t *picture, int32_t time);
void fx_shatter_free();
