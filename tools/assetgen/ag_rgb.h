// True-colour canvas of the generators (components 0..255 as floats) and its drawing helpers.
#pragma once
#include <vector>

struct ag_col {
    float r, g, b;
};

struct ag_rgb {
    int w, h;
    std::vector<ag_col> px;
};

// Coverage map 0..1, for lettering and soft shapes.
struct ag_alpha {
    int w, h;
    std::vector<float> a;
};

ag_rgb ag_rgb_make(int w, int h, ag_col fill);
ag_alpha ag_alpha_make(int w, int h);
ag_col ag_mix(ag_col a, ag_col b, float t);
// Mixes colour c over every pixel in proportion to the coverage, placed at (x, y).
void ag_paint(ag_rgb &dst, const ag_alpha &cov, int x, int y, ag_col c);
// Same, with a vertical colour gradient from top to bottom of the coverage's own rows.
void ag_paint_gradient(ag_rgb &dst, const ag_alpha &cov, int x, int y, ag_col top, ag_col bottom);
// Coverage grown by r pixels (round brush) and blurred with a box of radius r.
ag_alpha ag_alpha_grow(const ag_alpha &src, int r);
ag_alpha ag_alpha_blur(const ag_alpha &src, int r);
// Copies src into dst at (x, y).
void ag_blit(ag_rgb &dst, const ag_rgb &src, int x, int y);
// A bevelled frame of width b around the rectangle (x, y, w, h): light top-left, dark bottom-right.
void ag_frame(ag_rgb &dst, int x, int y, int w, int h, int b, ag_col base);
