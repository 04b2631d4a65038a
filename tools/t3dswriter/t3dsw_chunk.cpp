// Little-endian numbers, names and chunk framing of the 3DS writer.
#include <cstring>

#include "tools/t3dswriter/t3dsw.h"

// Low byte first: the id 0x4D4D goes out as 4D 4D and 0x3D3E as 3E 3D.
void t3dsw_u16(t3dsw_bytes &out, uint16_t v)
{
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}

void t3dsw_u32(t3dsw_bytes &out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out.push_back((uint8_t)(v >> (8 * i)));
}

void t3dsw_f32(t3dsw_bytes &out, float v)
{
    // memcpy copies the float's bit pattern without converting the value, and the pattern is then
    // written as a little-endian 32-bit word.
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    t3dsw_u32(out, bits);
}

void t3dsw_name(t3dsw_bytes &out, const char *name)
{
    // The +1 writes the terminating zero byte as well.
    out.insert(out.end(), name, name + std::strlen(name) + 1);
}

size_t t3dsw_open(t3dsw_bytes &out, uint16_t id)
{
    size_t start = out.size();
    t3dsw_u16(out, id);
    t3dsw_u32(out, 0);
    return start;
}

// The length covers the whole chunk, its 6-byte header included.
void t3dsw_close(t3dsw_bytes &out, size_t start)
{
    // A chunk with a 4-byte payload closes with length 10. Inner chunks must be closed before
    // their parent, so that the parent's length counts their bytes.
    uint32_t len = (uint32_t)(out.size() - start);
    for (int i = 0; i < 4; i++)
        out[start + 2 + i] = (uint8_t)(len >> (8 * i));
}

float t3dsw_world(int32_t n)
{
    // For n = -3: (3 + 0.5) / 10 = 0.35, and the result is -0.35f.
    double mag = ((n < 0 ? -(double)n : (double)n) + 0.5) / 10.0;
    return (float)(n < 0 ? -mag : mag);
}
