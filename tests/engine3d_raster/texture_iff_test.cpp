// Textures sampled from IFF pictures built in the test: stretching, cropping, bit-plane pictures,
// and pictures the loader must refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine3d/texture.h"

namespace {

// A picture's pixels, one palette index per byte, row-major.
struct Picture {
    int w, h;
    std::vector<uint8_t> pixels;
};

// Mixes x, y and their product so that neighbouring pixels and rows differ, which makes a wrong
// row or column in sampling visible. For example, (17, 10) gives 119 + 30 + (170 >> 4) = 159.
Picture pattern(int w, int h)
{
    Picture p{w, h, std::vector<uint8_t>((size_t)w * h)};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            p.pixels[(size_t)y * w + x] = (uint8_t)(x * 7 + y * 3 + (x * y >> 4));
    return p;
}

// Writes most significant byte first, the byte order of IFF lengths.
void put_u32(std::vector<uint8_t> &out, uint32_t n)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back((uint8_t)(n >> s));
}

void put_chunk(std::vector<uint8_t> &out, const char *tag, const std::vector<uint8_t> &data)
{
    out.insert(out.end(), tag, tag + 4);
    put_u32(out, (uint32_t)data.size());
    out.insert(out.end(), data.begin(), data.end());
    // The chunk length excludes the pad byte, and odd-sized data gets a zero pad so the next chunk
    // starts on an even offset.
    if (data.size() % 2)
        out.push_back(0);
}

// ByteRun1 with literal runs of up to 128 bytes.
std::vector<uint8_t> byterun1(const std::vector<uint8_t> &raw)
{
    std::vector<uint8_t> out;
    // Emits only literal runs: a control byte n - 1 followed by n bytes. A 300-byte row becomes
    // runs of 128, 128 and 44 with control bytes 127, 127 and 43, and no repeat runs are ever
    // produced.
    for (size_t i = 0; i < raw.size(); i += 128) {
        size_t n = std::min<size_t>(128, raw.size() - i);
        out.push_back((uint8_t)(n - 1));
        out.insert(out.end(), raw.begin() + (long)i, raw.begin() + (long)(i + n));
    }
    return out;
}

// Rows of planes 0..planes-1, each width / 8 bytes, leftmost pixel in the top bit.
std::vector<uint8_t> planar(const Picture &p, int planes)
{
    // bpr truncates, so pixels past the last whole byte of a row are not encoded. A width of 20
    // gives bpr 2, covering only 16 pixels. Plane pl holds bit pl of each pixel's index.
    int bpr = p.w / 8;
    std::vector<uint8_t> out((size_t)bpr * planes * p.h);
    for (int y = 0; y < p.h; y++)
        for (int pl = 0; pl < planes; pl++)
            for (int x = 0; x < bpr * 8; x++)
                if (p.pixels[(size_t)y * p.w + x] >> pl & 1)
                    out[((size_t)y * planes + pl) * bpr + x / 8] |= (uint8_t)(0x80 >> (x % 8));
    return out;
}

struct IffParts {
    bool cmap = true, body = true;
    bool ilbm = false;
    int planes = 8;
};

std::vector<uint8_t> make_iff(const Picture &p, IffParts parts = {})
{
    // Width and height are stored big-endian in bytes 0 to 3, the plane count in byte 8 and
    // compression in byte 10. Every other header byte stays zero.
    std::vector<uint8_t> bmhd(20, 0);
    bmhd[0] = (uint8_t)(p.w >> 8);
    bmhd[1] = (uint8_t)p.w;
    bmhd[2] = (uint8_t)(p.h >> 8);
    bmhd[3] = (uint8_t)p.h;
    bmhd[8] = (uint8_t)parts.planes;
    bmhd[10] = 1;   // ByteRun1
    std::vector<uint8_t> cmap(768);
    for (int i = 0; i < 768; i++)
        cmap[i] = (uint8_t)(255 - i / 3);
    std::vector<uint8_t> chunks;
    chunks.insert(chunks.end(), parts.ilbm ? "ILBM" : "PBM ", (parts.ilbm ? "ILBM" : "PBM ") + 4);
    put_chunk(chunks, "BMHD", bmhd);
    if (parts.cmap)
        put_chunk(chunks, "CMAP", cmap);
    if (parts.body)
        put_chunk(chunks, "BODY", byterun1(parts.ilbm ? planar(p, parts.planes) : p.pixels));
    // The FORM length counts the form type and the chunks, but not the FORM tag or the length
    // itself.
    std::vector<uint8_t> file = {'F', 'O', 'R', 'M'};
    put_u32(file, (uint32_t)chunks.size());
    file.insert(file.end(), chunks.begin(), chunks.end());
    return file;
}

texture *load(const std::vector<uint8_t> &file, uint8_t *palette)
{
    return tex_from_iff(asset_ref{file.data(), (uint32_t)file.size()}, palette);
}

TEST(TexFromIff, SamplingStretchesSmallAndCropsLargeDimensions)
{
    struct {
        int w, h;
    } cases[] = {{320, 200}, {128, 128}, {256, 256}, {300, 17}, {1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Picture p = pattern(c.w, c.h);
        uint8_t palette[768] = {};
        texture *t = load(make_iff(p), palette);
        ASSERT_NE(t, nullptr);
        // Texel (x, y) must hold pixel ((y * hs) >> 8, (x * ws) >> 8), with each size capped at
        // 256. For 300x17, texel row 255 reads (255 * 17) >> 8 = 16, the last row, while x maps
        // one to one and columns 256 to 299 go unread.
        int ws = std::min(c.w, 256), hs = std::min(c.h, 256);
        for (int y = 0; y < 256; y++)
            for (int x = 0; x < 256; x++)
                ASSERT_EQ(t[y * 256 + x], p.pixels[(size_t)((y * hs) >> 8) * c.w + ((x * ws) >> 8)]) << x << ", " << y;
        // Texels past the 256x256 map, up to tex_texels, must come out zero.
        for (int i = 65536; i < tex_texels; i++)
            ASSERT_EQ(t[i], 0) << "spare texel " << i;
        EXPECT_EQ(palette[0], 255);
        EXPECT_EQ(palette[767], 0);
        tex_free(t);
    }
}

TEST(TexFromIff, ChosenTexelsOfA320x200Picture)
{
    Picture p = pattern(320, 200);
    uint8_t palette[768];
    texture *t = load(make_iff(p), palette);
    ASSERT_NE(t, nullptr);
    // (255 * 200) >> 8 = 199 for the last row, and (128 * 200) >> 8 = 100 for the middle one.
    EXPECT_EQ(t[255 * 256 + 10], p.pixels[199 * 320 + 10]);   // last texel row reads picture row 199
    EXPECT_EQ(t[128 * 256 + 255], p.pixels[100 * 320 + 255]);  // columns 256 and on are never used
    tex_free(t);

    Picture q = pattern(128, 128);
    t = load(make_iff(q), palette);
    ASSERT_NE(t, nullptr);
    // Texel (34, 20) reads pixel (34 * 128 >> 8, 20 * 128 >> 8) = (17, 10), and texels 35 and 21
    // round down to the same pixel.
    for (int dy = 0; dy < 2; dy++)
        for (int dx = 0; dx < 2; dx++)
            EXPECT_EQ(t[(20 + dy) * 256 + 34 + dx], q.pixels[10 * 128 + 17]);   // 2 x 2 texels a pixel
    tex_free(t);
}

TEST(TexFromIff, BitPlanePictureGivesTheSameTexture)
{
    Picture p = pattern(64, 40);
    uint8_t palette[768];
    texture *chunky = load(make_iff(p), palette);
    IffParts ilbm;
    ilbm.ilbm = true;
    texture *planes = load(make_iff(p, ilbm), palette);
    ASSERT_NE(chunky, nullptr);
    ASSERT_NE(planes, nullptr);
    // A bit-plane body built from the same pixels must decode to exactly the same texels as the
    // chunky body.
    EXPECT_EQ(memcmp(chunky, planes, tex_texels), 0);
    tex_free(chunky);
    tex_free(planes);
}

// Bit-plane widths that are not a multiple of 8, and more planes than a byte holds: the loader
// reads only inside its buffers (the sanitizer build checks).
TEST(TexFromIff, OddBitPlaneGeometriesStayInsideTheBuffers)
{
    struct {
        int w, h, planes;
    } cases[] = {{20, 9, 8}, {7, 3, 8}, {33, 5, 12}, {16, 4, 1}};
    for (const auto &c : cases) {
        Picture p = pattern(c.w, c.h);
        IffParts ilbm;
        ilbm.ilbm = true;
        ilbm.planes = c.planes;
        uint8_t palette[768];
        texture *t = load(make_iff(p, ilbm), palette);
        ASSERT_NE(t, nullptr) << c.w;
        // With one plane only bit 0 of each index is stored, so every texel must be 0 or 1.
        if (c.planes == 1) {
            for (int i = 0; i < 65536; i++)
                ASSERT_LE(t[i], 1);
        }
        tex_free(t);
    }
}

TEST(TexFromIff, PicturesThatCannotBeLoadedGiveNull)
{
    // Each case lacks one thing the loader needs: the colour map, the body, any columns or any
    // rows. The junk buffer after the loop has no FORM header at all.
    struct {
        const char *name;
        Picture p;
        IffParts parts;
    } cases[] = {
        {"no colour map", pattern(16, 16), {false, true, false, 8}},
        {"no body", pattern(16, 16), {true, false, false, 8}},
        {"no pixels", Picture{0, 16, {}}, {}},
        {"no rows", Picture{16, 0, {}}, {}},
    };
    for (const auto &c : cases) {
        uint8_t palette[768];
        EXPECT_EQ(load(make_iff(c.p, c.parts), palette), nullptr) << c.name;
    }
    std::vector<uint8_t> junk(40, 'x');
    uint8_t palette[768];
    EXPECT_EQ(load(junk, palette), nullptr);
}

}   // namespace
