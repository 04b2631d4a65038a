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

inline void cv_store16(uint8_t *p, uint32_t v)
{
    uint16_t w = (uint16_t)v;
    std::memcpy(p, &w, 2);
}

inline void cv_store32(uint8_t *p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

// Grey index of a pixel 0x00RRGGBB: (B + G + R) >> 3, at most 95.
inline uint8_t cv_grey(uint32_t p)
{
    return (uint8_t)(((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF)) >> 3);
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
