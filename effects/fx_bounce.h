// Bounce effect.
#pragma once
#include <cstdint>

int32_t fx_bounce_init();
void fx_bounce_frame(uint32_t *frame, int32_t t);
void fx_bounce_free();
