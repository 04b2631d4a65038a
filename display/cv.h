// Frame-line pixel converters shared by both display back-ends.
#pragma once
#include <cstdint>

// Each is one loop over a job described by three globals, which the caller sets before every
// call.

// Steps to do: pixels, or groups of four pixels for cv_rgb888.
extern int32_t cv_count;
// The first source pixel of a frame32 (bytes B, G, R, 0).
extern const uint8_t *cv_src;
// The first destination byte.
extern uint8_t *cv_dst;

// Green-blue palette index of a pixel, indexed by G << 8 | B: 128 + (B >> 5) * 16 + (G >> 4).
extern uint8_t vid_raster_table[65536];
void vid_raster_table_init();

void cv_gray8();          // 1 byte a pixel: (B + G + R) >> 3, 0 to 95
void cv_gray8_planar();   // as cv_gray8 over every fourth pixel (one plane of a line)
void cv_raster_planar();  // every fourth pixel: R >> 2 at dst[0], green-blue index at dst[90]
void cv_raster_2x2();     // 2x2 block over two 640-byte lines: red, green-blue / green-blue, red
void cv_rgb555();         // 2 bytes a pixel, x:1 r:5 g:5 b:5
void cv_rgb555_x2();      // each rgb555 pixel twice
void cv_rgb565();         // 2 bytes a pixel, r:5 g:6 b:5
void cv_rgb565_x2();      // each rgb565 pixel twice
void cv_rgb888();         // four pixels to 12 packed bytes B, G, R
