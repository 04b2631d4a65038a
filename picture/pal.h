// Palette conversion from pic8 indices to frame32 pixels.
#pragma once
#include <cstdint>

void pal_convert(const uint8_t *src, const uint8_t *palette, uint32_t *dest, uint32_t count);
