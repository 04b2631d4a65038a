// Loads and stores of the converter loops: unaligned, in the host's little-endian order.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "frame32 and 16-bit pixels are little-endian");

inline uint32_t cv_load32(const uint8_t *p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline uint64_t cv_load64(const uint8_t *p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline void cv_store16(uint8_t *p, uint32_t v)
{
    uint16_t w = (uint16_t)v;
    std::memcpy(p, &w, 2);
}

inline void cv_store32(uint8_t *p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

// Grey index of a pixel 0x00RRGGBB: (B + G + R) >> 3, at most 95. The form for scattered
// pixels (one plane of a line), where one 32-bit load a pixel beats three byte loads.
inline uint8_t cv_grey(uint32_t p)
{
    return (uint8_t)(((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF)) >> 3);
}

// The same from the pixel's bytes B, G, R at p. For consecutive pixels: byte loads let the
// compiler sum whole vectors of pixels, where a shifted word needs a narrowing per term.
inline uint8_t cv_grey_bytes(const uint8_t *p)
{
    return (uint8_t)((p[0] + p[1] + p[2]) >> 3);
}

// Top five bits of each component: red 14-10, green 9-5, blue 4-0.
inline uint32_t cv_pack555(uint32_t p)
{
    return (p >> 9 & 0x7C00) | (p >> 6 & 0x03E0) | (p >> 3 & 0x001F);
}

// Red and blue keep five bits, green six: red 15-11, green 10-5, blue 4-0.
inline uint32_t cv_pack565(uint32_t p)
{
    return (p >> 8 & 0xF800) | (p >> 5 & 0x07E0) | (p >> 3 & 0x001F);
}

// Two pixels at once (the first in the low half of q) to two words, the first in the low
// half: each half is packed in place, then the second word is moved down beside the first.
// One narrowing a pair instead of one a term keeps the vectorised loop short.
inline uint32_t cv_pack555_pair(uint64_t q)
{
    uint64_t t = (q >> 9 & 0x00007C0000007C00) | (q >> 6 & 0x000003E0000003E0) | (q >> 3 & 0x0000001F0000001F);
    return (uint32_t)(t | t >> 16);
}

inline uint32_t cv_pack565_pair(uint64_t q)
{
    uint64_t t = (q >> 8 & 0x0000F8000000F800) | (q >> 5 & 0x000007E0000007E0) | (q >> 3 & 0x0000001F0000001F);
    return (uint32_t)(t | t >> 16);
}
