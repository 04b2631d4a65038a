// Palette conversion from pic8 indices to frame32 pixels.
#pragma once
#include <cstdint>

// Colour table of the last pal_convert call: entry i = 0x00RRGGBB of palette colour i.
extern uint32_t pal_table[256];

// count is a positive multiple of 4; pixels past the last whole group of 4 are not converted.
void pal_convert(const uint8_t *src, const uint8_t *palette, uint32_t *dest, uint32_t count);
