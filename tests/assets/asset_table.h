// The built-in pictures with their sizes, colour counts and stored sizes, from the asset list.
#pragma once
#include <cstdint>
#include <vector>

#include "assets/assets.h"

struct picture_info {
    const char *name;
    const asset_ref *pic;
    int w, h;
    int colours;         // at most this many distinct pixel values
    uint32_t bytes;      // the stored size to stay near
    int lo, hi;          // masks: the value range (-1: not a mask)
};

inline const picture_info picture_table[] = {
#define VORTA_PICTURE(name, w, h, colours, bytes, lo, hi) {#name, &name, w, h, colours, bytes, lo, hi},
#include "assets/asset_list.h"
};

// Decoded indices and palette of a built-in picture.
struct decoded_picture {
    std::vector<uint8_t> pix;
    std::vector<uint8_t> palette;
};
