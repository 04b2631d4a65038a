// Sprite effect.
#pragma once
#include <cstdint>

int32_t fx_sprite_init();
uint32_t *fx_sprite_frame(int32_t t, int32_t beat);
void fx_sprite_free();
