// Reduces a true-colour canvas to a picture of at most n palette colours (median cut).
#pragma once
#include "tools/assetgen/ag_picture.h"
#include "tools/assetgen/ag_rgb.h"

#include <vector>

// With black_zero, palette entry 0 is exactly black and only black-ish pixels take it;
// the other n - 1 entries come from the cut. dither is the strength of a 4x4 ordered
// dither in 8-bit steps (0: none).
ag_picture ag_quantize(const ag_rgb &src, int n, bool black_zero, float dither);
// Several canvases reduced to one shared palette (the frames of an animation): the cut sees
// the pixels of all of them; each picture carries the same palette.
std::vector<ag_picture> ag_quantize_many(const std::vector<ag_rgb> &srcs, int n, bool black_zero, float dither);
