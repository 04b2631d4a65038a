// Small hand-built IFF pictures for the decoder tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using bytes = std::vector<uint8_t>;

// Picture fixtures.
namespace pf {

inline void put(bytes &b, const std::string &s)
{
    for (char c : s)
        b.push_back((uint8_t)c);
}

inline void put32(bytes &b, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.push_back((uint8_t)(v >> s));
}

inline void chunk(bytes &b, const std::string &tag, const bytes &content)
{
    put(b, tag);
    put32(b, (uint32_t)content.size());
    b.insert(b.end(), content.begin(), content.end());
    if (content.size() & 1)
        b.push_back(0);
}

inline bytes bmhd(uint16_t w, uint16_t h, uint8_t planes)
{
    bytes c(20, 0);
    c[0] = (uint8_t)(w >> 8), c[1] = (uint8_t)w;
    c[2] = (uint8_t)(h >> 8), c[3] = (uint8_t)h;
    c[8] = planes;
    c[10] = 1;
    return c;
}

// Colour i = (i, 255 - i, i ^ 0x55).
inline bytes cmap()
{
    bytes c;
    for (int i = 0; i < 256; i++)
        c.insert(c.end(), {(uint8_t)i, (uint8_t)(255 - i), (uint8_t)(i ^ 0x55)});
    return c;
}

// "FORM" of the given type with BMHD, CMAP and BODY (the body given already packed).
inline bytes picture(const std::string &type, uint16_t w, uint16_t h, uint8_t planes,
                        const bytes &body)
{
    bytes inner;
    put(inner, type);
    chunk(inner, "BMHD", bmhd(w, h, planes));
    chunk(inner, "CMAP", cmap());
    chunk(inner, "BODY", body);
    bytes b;
    put(b, "FORM");
    put32(b, (uint32_t)inner.size());
    b.insert(b.end(), inner.begin(), inner.end());
    return b;
}

// Literal runs of at most 128 bytes: the plainest valid ByteRun1.
inline bytes literal(const bytes &raw)
{
    bytes out;
    for (size_t i = 0; i < raw.size(); i += 128) {
        size_t n = raw.size() - i < 128 ? raw.size() - i : 128;
        out.push_back((uint8_t)(n - 1));
        out.insert(out.end(), raw.begin() + (long)i, raw.begin() + (long)(i + n));
    }
    return out;
}

} // namespace pf
