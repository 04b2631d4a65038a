// Shadow effect.
#pragma once
#include <cstdint>

void fx_shadow_init();
void fx_shadow_frame(uint32_t *frame, double t);
void fx_shadow_free();
