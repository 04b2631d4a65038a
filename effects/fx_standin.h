// Shared by the effect stand-ins: a flat colour with a bar that moves with time.
#pragma once
#include <cstdint>

#include "picture/frame.h"

constexpr int fx_standin_pixels = frame_pixels;

inline void fx_standin_fill(uint32_t *frame, uint32_t colour, uint32_t t)
{
    uint32_t bar = t % frame_height;
    for (uint32_t y = 0; y < frame_height; y++)
        for (uint32_t x = 0; x < frame_width; x++)
            frame[y * frame_width + x] = (y >= bar && y < bar + 8) ? 0xffffff : colour;
}
