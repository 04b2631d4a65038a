// Balls effect.
#pragma once
#include <cstdint>

void fx_balls_init();
uint32_t *fx_balls_frame(int32_t step, int32_t flag);
void fx_balls_free();
