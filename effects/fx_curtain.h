// Curtain effect.
#pragma once
#include <cstdint>

int32_t fx_curtain_init();
uint32_t *fx_curtain_frame(uint32_t n);
void fx_curtain_free();
