// Lettering styles over a canvas: gradient fill, outline and drop shadow; the maker's logo.
#pragma once
#include "tools/assetgen/ag_rgb.h"

struct ag_letter_style {
    ag_col top, bottom; // fill gradient over the text's height
    ag_col outline;
    int outline_px;     // 0: none
    int shadow_px;      // offset of a soft shadow down and right; 0: none
};

// Draws the coverage centred on column cx with its top at row y.
void ag_letter(ag_rgb &dst, const ag_alpha &text, int cx, int y, const ag_letter_style &st);
// The maker's logo "Brakk" with a swash line under it, centred on cx, top at y; returns its height.
int ag_logo(ag_rgb &dst, int cx, int y, int size);
