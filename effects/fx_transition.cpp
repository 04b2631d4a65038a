// The mask wipe and the cross-fade between two frames.
#include "effects/fx_transition.h"
#include "picture/frame.h"

constexpr int fx_transition_pixels = frame_pixels;

uint8_t fx_crossfade_weight_a[256];
uint8_t fx_crossfade_weight_b[256];

static int32_t fx_transition_clamp(int32_t level)
{
    return level < 0 ? 0 : level > 255 ? 255 : level;
}

// A pixel shows a while its mask byte is above the level, b from that level on.
uint32_t *fx_wipe_frame(int32_t level, const uint8_t *mask, const uint32_t *a, const uint32_t *b,
                        uint32_t *dst)
{
    uint32_t l = (uint32_t)fx_transition_clamp(level);
    for (int p = 0; p < fx_transition_pixels; p++)
        dst[p] = mask[p] > l ? a[p] : b[p];
    return dst;
}

// Each weight truncates, so a mix can come out darker than the exact blend (two 1s give 0 at
// level 128); the two weights of one byte never add past 255.
uint32_t *fx_crossfade_frame(int32_t level, const uint32_t *a, const uint32_t *b, uint32_t *dst)
{
    int32_t l = fx_transition_clamp(level);
    for (int32_t i = 0; i < 256; i++) {
        fx_crossfade_weight_a[i] = (uint8_t)(i * (255 - l) / 255);
        fx_crossfade_weight_b[i] = (uint8_t)(i * l / 255);
    }
    const uint8_t *wa = fx_crossfade_weight_a;
    const uint8_t *wb = fx_crossfade_weight_b;
    // Bytes 0..2 (blue, green, red) mixed; byte 3 of dst keeps what it held.
    for (int p = 0; p < fx_transition_pixels; p++) {
        uint32_t x = a[p], y = b[p];
        uint32_t mix = (uint32_t)(wa[x & 0xff] + wb[y & 0xff]) |
                       (uint32_t)(wa[x >> 8 & 0xff] + wb[y >> 8 & 0xff]) << 8 |
                       (uint32_t)(wa[x >> 16 & 0xff] + wb[y >> 16 & 0xff]) << 16;
        dst[p] = (dst[p] & 0xff000000u) | mix;
    }
    return dst;
}
