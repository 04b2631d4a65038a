// Test fixture: a small render target inside guard bands, polygons from whole-pixel corners,
// and targets rendered as text pictures for comparing coverage.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine3d/raster/poly_fill.h"

constexpr int raster_guard = 4096;
constexpr uint8_t raster_guard_byte = 0xEE;

// A corner at whole-pixel (x, y); the other words default to 0.
inline raster_vertex raster_at(int x, int y)
{
    raster_vertex v{};
    v.x = x * 256;
    v.y = y * 256;
    return v;
}

// Owns the target storage (with guard bands on both sides) and a texture, and restores the
// rasteriser's module state that a test may change.
class RasterTest : public ::testing::Test {
protected:
    std::vector<uint8_t> store;
    std::vector<uint8_t> texstore;
    std::vector<uint8_t> texstore2;
    int width = 0, height = 0, bytes = 1;

    void SetUp() override { poly_zbuffer_enable(0); }
    void TearDown() override
    {
        poly_zbuffer_enable(0);
        poly_target = nullptr;
        poly_tex1 = poly_tex2 = nullptr;
    }

    // Makes a width x height target of 8 or 32 bits cleared to 0, and sets the screen.
    void target(int w, int h, int bits = 8)
    {
        width = w;
        height = h;
        bytes = bits / 8;
        store.assign((size_t)w * h * bytes + 2 * raster_guard, raster_guard_byte);
        memset(store.data() + raster_guard, 0, (size_t)w * h * bytes);
        poly_target = store.data() + raster_guard;
        ASSERT_EQ(poly_set_screen(w, h, bits), 0);
    }

    uint8_t px8(int x, int y) const { return store[raster_guard + y * width + x]; }
    uint32_t px32(int x, int y) const
    {
        uint32_t p;
        memcpy(&p, store.data() + raster_guard + ((size_t)y * width + x) * 4, 4);
        return p;
    }
    void fill8(uint8_t value) { memset(poly_target, value, (size_t)width * height); }

    bool guards_intact() const
    {
        size_t end = raster_guard + (size_t)width * height * bytes;
        for (size_t i = 0; i < raster_guard; i++)
            if (store[i] != raster_guard_byte || store[end + i] != raster_guard_byte)
                return false;
        return true;
    }

    // The target as text, one line a row: '#' where a pixel is non-zero, '.' elsewhere.
    std::string mask() const
    {
        std::string s;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++)
                s += (bytes == 1 ? px8(x, y) != 0 : px32(x, y) != 0) ? '#' : '.';
            s += '\n';
        }
        return s;
    }

    // A texture (8 or 32 bits a texel) inside guard bands; texel(u, v) gives each texel of the
    // map, the spare texels take spare. make_texture2 keeps a second one beside it.
    template <typename F> texture *make_texture(int bits, F texel, uint32_t spare = 0)
    {
        return build_texture(texstore, bits, texel, spare);
    }
    template <typename F> texture *make_texture2(int bits, F texel, uint32_t spare = 0)
    {
        return build_texture(texstore2, bits, texel, spare);
    }
    template <typename F>
    static texture *build_texture(std::vector<uint8_t> &storage, int bits, F texel, uint32_t spare)
    {
        int b = bits / 8;
        storage.assign((size_t)tex_texels * b + 2 * raster_guard, raster_guard_byte);
        uint8_t *t = storage.data() + raster_guard;
        for (int i = 0; i < tex_texels; i++) {
            uint32_t value = i < tex_size * tex_size ? texel(i & 255, i >> 8) : spare;
            memcpy(t + (size_t)i * b, &value, b);
        }
        return t;
    }

    void draw(raster_mode mode, std::vector<raster_vertex> v)
    {
        poly_set_mode(mode);
        poly_draw((int32_t)v.size(), v.data());
    }
};

// Joins lines of a text picture, one string a row.
inline std::string raster_picture(std::initializer_list<const char *> rows)
{
    std::string s;
    for (const char *r : rows)
        s += std::string(r) + "\n";
    return s;
}
