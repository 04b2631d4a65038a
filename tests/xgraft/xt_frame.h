// A test frame32 and what each X11 set must show of it at every window pixel.
#pragma once
#include <cstdint>
#include <vector>

// 320x240 pixels of varied colours, top bytes 0; pixel (0, 0) is R 255, G 128, B 64 and
// pixel (1, 0) is white.
std::vector<uint32_t> xt_test_frame();

// Window size of a set: 320x240 for sets 1, 3, 5, 7 and 640x480 for 2, 4, 6, 8.
int xt_set_width(int set);
int xt_set_height(int set);

// The pixel value (colour cell, 5-6-5 value or 0xRRGGBB) that set shows at window pixel x, y.
uint32_t xt_expected_pixel(int set, const std::vector<uint32_t> &frame, int x, int y);
