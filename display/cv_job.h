// Loads and stores of the converter loops: unaligned, little-endian whatever the host.
#pragma once
#include <cstdint>

inline uint32_t cv_load32(const uint8_t *p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

inline void cv_store16(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

inline void cv_store32(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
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
