// Small drawing helpers of the pictures: plain clouds, lit balls, chrome runs.
#pragma once
#include <cstdint>

#include "tools/assetgen/ag_picture.h"
#include "tools/assetgen/ag_rgb.h"

// A soft two-colour cloud with the name in the middle, in at most `colours` (and 32) colours.
ag_picture ag_plain(int w, int h, ag_col a, ag_col b, const char *name, int colours, uint32_t seed);
ag_col ag_shade(ag_col c, float k);
// Lit sphere colour at (dx, dy) inside a disc of radius r, never darker than 20 a component.
ag_col ag_ball(ag_col c, float dx, float dy, float r);
void ag_grey_palette(ag_picture &p);
// A chrome run of `len` pixels in row y, from the left edge or from the right edge.
void ag_chrome_run(ag_rgb &c, int y, int len, bool from_right);
