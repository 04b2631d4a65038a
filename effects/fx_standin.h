// Shared by the effect stand-ins: a flat colour with a bar that moves with time.
#pragma once
#include <cstdint>

constexpr int fx_standin_pixels = 320 * 240;

inline void fx_standin_fill(uint32_t *frame, uint32_t colour, uint32_t t)
{
    uint32_t bar = t % 240;
    for (uint32_t y = 0; y < 240; y++)
        for (uint32_t x = 0; x < 320; x++)
            frame[y * 320 + x] = (y >= bar && y < bar + 8) ? 0xffffff : colour;
}
