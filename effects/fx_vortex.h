// Vortex effect.
#pragma once
#include <cstdint>

void fx_vortex_init();
uint32_t *fx_vortex_frame(double t);
void fx_vortex_free();
