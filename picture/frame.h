// The one internal picture size: a frame32 of 0x00RRGGBB words and a pic8 of palette
// indices, both 320 x 240, row-major.
#pragma once

constexpr int frame_width = 320;
constexpr int frame_height = 240;
constexpr int frame_pixels = frame_width * frame_height; // 76,800
constexpr int frame_bytes = 4 * frame_pixels;            // 307,200 a frame32
