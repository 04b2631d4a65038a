// Lattice effect.
#pragma once
#include <cstdint>

int32_t fx_lattice_init();
void fx_lattice_frame(uint32_t *frame, int32_t t);
void fx_lattice_free();
