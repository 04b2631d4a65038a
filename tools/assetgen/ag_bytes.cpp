// Byte buffers of the generator: big- and little-endian writers.
#include "tools/assetgen/ag_bytes.h"

#include <cstring>

void ag_put(ag_bytes &b, const char *tag)
{
    b.insert(b.end(), (const uint8_t *)tag, (const uint8_t *)tag + std::strlen(tag));
}

// Only the low 16 bits of v are written, high byte first: 0x12345 gives 0x23, 0x45.
void ag_be16(ag_bytes &b, uint32_t v)
{
    b.push_back((uint8_t)(v >> 8));
    b.push_back((uint8_t)v);
}

void ag_be32(ag_bytes &b, uint32_t v)
{
    // High half first makes 0x11223344 come out as 11 22 33 44.
    ag_be16(b, v >> 16);
    ag_be16(b, v);
}

void ag_le16(ag_bytes &b, uint32_t v)
{
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}

void ag_le32(ag_bytes &b, uint32_t v)
{
    ag_le16(b, v);
    ag_le16(b, v >> 16);
}

void ag_lef32(ag_bytes &b, float v)
{
    // memcpy copies the float's bit pattern into an integer without breaking aliasing rules; it is
    // then written little-endian.
    uint32_t u;
    std::memcpy(&u, &v, 4);
    ag_le32(b, u);
}

void ag_set_be32(ag_bytes &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = (uint8_t)(v >> (24 - 8 * i));
}

void ag_set_le32(ag_bytes &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = (uint8_t)(v >> (8 * i));
}
