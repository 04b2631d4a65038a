// Music system: the tick clock, the sound-device menu, the sound process and the song position.
#pragma once
#include <cstdint>

#include "assets/asset.h"

constexpr int32_t music_tick_hz = 70;

int32_t music_select_device();
int32_t music_load(const asset_mut &module);
void music_start(int32_t hz);
void music_stop();

// The callback the tick timer runs on every SIGALRM.
void music_timer_tick();
uint32_t music_get_ticks();
int32_t music_get_position();
void music_set_volume(double v);
