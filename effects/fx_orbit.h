// Orbit effect.
#pragma once
#include <cstdint>

void fx_orbit_init();
void fx_orbit_frame(uint32_t *frame, int32_t t);
void fx_orbit_free();
