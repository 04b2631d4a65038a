// A picture as the generator builds it: palette indices and a 256-colour palette.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/assetgen/ag_bytes.h"

struct ag_picture {
    int w, h;
    std::vector<uint8_t> pix; // w x h indices, row-major
    uint8_t palette[768];     // 256 x R, G, B, 8 bits each
};

ag_picture ag_picture_make(int w, int h);

// The stored IFF "PBM " file: BMHD, CMAP, DPPS, sixteen CRNG, TINY, BODY (ByteRun1 rows).
// A palette byte or the thumbnail is nudged when a tag would show up before its chunk.
ag_bytes ag_iff_write(ag_picture &p);
