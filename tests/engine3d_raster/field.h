// Test fixture: rectangles whose vertex words are linear in x and y, and the textures that
// make every texel index tell itself apart, for checking what a filler reads at each pixel.
#pragma once
#include <cstdint>
#include <vector>

#include "raster_fixture.h"

// Whole-texel values of each word at column x and row y; u carries an offset so that tests can
// push it past 255.
struct field {
    int u0 = 0;
    int u(int x) const { return 4 * (x + 4) + u0; }
    static int v(int y) { return 8 * y; }
    static int env_u(int x) { return 30 * (x + 4); }
    static int env_v(int y) { return 5 * y; }
    static int level(int x) { return (x + 4) / 2; }          // intensity (x + 4) / 2
    static int depth(int x) { return 100 + 10 * (x + 4); }   // camera units

    raster_vertex at(int x, int y) const
    {
        raster_vertex r = raster_at(x, y);
        // Small fractions, so that no filler gets away with dropping or mixing fraction bits.
        r.u = u(x) * 256 + 50;
        r.v = v(y) * 256 + 100;
        r.env_u = env_u(x) * 256 + 60;
        r.env_v = env_v(y) * 256 + 70;
        r.intensity = (x + 4) * 128 + 10;
        r.depth = depth(x);
        return r;
    }
    std::vector<raster_vertex> rect(int x0, int y0, int x1, int y1) const
    {
        return {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
    }
};

// Texel index of whole coordinates as the fillers form it: u unwrapped, v modulo 256.
inline int field_index(int u, int v)
{
    return u + 256 * (v & 255);
}

// Slot-1 texels: 0 where bits 2 and 3 of the index are clear (every fourth u of the field,
// keyed out in mode 140), a scrambled non-zero byte elsewhere.
inline uint32_t field_tex1(int i)
{
    return (i & 12) ? (((uint32_t)i * 2654435761u) >> 24) | 1 : 0;
}

inline uint32_t field_tex2(int i)
{
    return (((uint32_t)i * 40503u) >> 8) & 0xFF;
}

class FieldTest : public RasterTest {
protected:
    // Slot 1 takes field_tex1, slot 2 field_tex2, each at its texel index.
    void use_field_textures()
    {
        poly_tex1 = make_texture(8, [](int u, int v) { return field_tex1(u + 256 * v); });
        poly_tex2 = make_texture2(8, [](int u, int v) { return field_tex2(u + 256 * v); });
    }
};
