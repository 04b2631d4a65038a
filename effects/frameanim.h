// Frame animations: u32 frame count N, N u32 frame offsets from the animation's start, and
// frames of a 768-byte palette followed by 160 x 120 indices.
#pragma once
#include <cstdint>

// Frame k doubled into dst in the staggered pattern (source row 119 is not drawn; 758 pixels
// of dst keep their value). Null, with nothing written, when k >= N.
uint32_t *frameanim_decode(uint32_t k, const uint8_t *anim, uint32_t *dst);
