// Stand-in: the frame-line converters and the raster table, declared here until the display
// library carries them.
#pragma once
#include <cstdint>

extern int32_t cv_count;
extern const uint8_t *cv_src;
extern uint8_t *cv_dst;
extern uint8_t vid_raster_table[65536];

void cv_gray8();
void cv_raster_2x2();
void cv_rgb565();
void cv_rgb565_x2();
void cv_rgb888();
