// Textures sampled from IFF picture files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine3d/mesh_file.h"
#include "picture/iff.h"
#include "tests/engine3d_load/load_fixture.h"

namespace {

using bytes = std::vector<uint8_t>;

// Appends the low n bytes of v, most significant first, as IFF stores numbers; v = 320 with n = 2
// gives 0x01 then 0x40.
void put_be(bytes &b, uint32_t v, int n)
{
    for (int i = n - 1; i >= 0; i--)
        b.push_back((uint8_t)(v >> (8 * i)));
}

// Writes a chunk as its four-character tag, then the content's length as four big-endian bytes,
// then the content.
void put_chunk(bytes &b, const char *tag, const bytes &content)
{
    b.insert(b.end(), tag, tag + 4);
    put_be(b, (uint32_t)content.size(), 4);
    b.insert(b.end(), content.begin(), content.end());
    // Odd-sized content gets one zero pad byte so the next chunk starts on an even offset; the
    // length written above leaves the pad out.
    if (content.size() & 1)
        b.push_back(0);
}

// ByteRun1 literal runs of at most 128 bytes.
void put_literal(bytes &body, const uint8_t *src, int n)
{
    // Each run's header byte is its length minus one, so 320 bytes go out as runs of 128, 128 and
    // 64 with headers 127, 127 and 63.
    for (int x = 0; x < n; x += 128) {
        int run = n - x < 128 ? n - x : 128;
        body.push_back((uint8_t)(run - 1));
        body.insert(body.end(), src + x, src + x + run);
    }
}

// A "PBM " picture (or with planar set an "ILBM" one of 8 interleaved bit-planes) whose pixel
// (x, y) is pixel(x, y); with_cmap false leaves out the colour map.
bytes pbm_file(int w, int h, uint8_t (*pixel)(int, int), bool with_cmap = true,
               bool planar = false)
{
    // The 20-byte header holds width and height, a zero origin, then 8 planes, no mask,
    // compression 1 (ByteRun1) and a pad byte, then a zero transparent colour, aspect 1:1 and a
    // page of the picture's size.
    bytes bmhd;
    put_be(bmhd, (uint32_t)w, 2);
    put_be(bmhd, (uint32_t)h, 2);
    put_be(bmhd, 0, 4);
    for (uint8_t v : {8, 0, 1, 0})
        bmhd.push_back(v);
    put_be(bmhd, 0, 2);
    bmhd.push_back(1);
    bmhd.push_back(1);
    put_be(bmhd, (uint32_t)w, 2);
    put_be(bmhd, (uint32_t)h, 2);
    bytes cmap;
    // Holds 256 RGB triples whose byte i is i * 7 cut to a byte, so the loaded palette has 35 at
    // index 5.
    for (int i = 0; i < 768; i++)
        cmap.push_back((uint8_t)(i * 7));
    bytes body;
    for (int y = 0; y < h; y++) {
        bytes row;
        for (int x = 0; x < w; x++)
            row.push_back(pixel(x, y));
        if (!planar) {
            put_literal(body, row.data(), w);
            continue;
        }
        // One row of each plane in turn, 8 pixels a byte, leftmost pixel in the top bit.
        for (int p = 0; p < 8; p++) {
            // A plane row holds w / 8 bytes; the planar test's width of 64 gives 8 bytes for each
            // of the 8 planes of a row.
            bytes plane((size_t)w / 8, 0);
            for (int x = 0; x < w; x++)
                if (row[(size_t)x] >> p & 1)
                    plane[(size_t)x / 8] |= (uint8_t)(0x80 >> (x % 8));
            put_literal(body, plane.data(), w / 8);
        }
    }
    bytes form = {'P', 'B', 'M', ' '};
    if (planar)
        form = {'I', 'L', 'B', 'M'};
    // The chunks go into the form in the order BMHD, CMAP, BODY, and the whole form then becomes
    // the content of a FORM chunk.
    put_chunk(form, "BMHD", bmhd);
    if (with_cmap)
        put_chunk(form, "CMAP", cmap);
    put_chunk(form, "BODY", body);
    bytes file;
    put_chunk(file, "FORM", form);
    return file;
}

// Goes through a temporary file, so each test exercises the path-taking loader; the picture's
// colour map lands in palette.
texture *load_tex(const bytes &file, uint8_t *palette)
{
    std::string path = load_temp_path("pic.iff");
    load_write_file(path, file);
    return tex_from_iff_file(path.c_str(), palette);
}

TEST(TexFile, WidePictureKeepsItsFirstColumnsAndStretchesRows)
{
    uint8_t palette[768] = {};
    texture *tex = load_tex(pbm_file(320, 200, [](int x, int y) { return (uint8_t)(x ^ y); }),
                            palette);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(palette[5], (uint8_t)35);
    for (int y : {0, 1, 100, 254, 255})
        for (int x : {0, 17, 255}) {
            // Picture columns 0 to 255 keep their place while rows scale by 200/256: texel row 100
            // reads picture row 20000 >> 8 = 78, and row 255 reads row 199.
            int src_y = (y * 200) >> 8;
            EXPECT_EQ(tex[y * 256 + x], (uint8_t)(x ^ src_y)) << x << "," << y;
        }
    EXPECT_EQ(tex[255 * 256], (uint8_t)199); // texel row 255 reads picture row 199
    for (int i = 65536; i < tex_texels; i++)
        ASSERT_EQ(tex[i], 0) << i; // spare texels
    tex_free(tex);
}

// A 128 x 128 picture is doubled both ways: texel (255, 255) reads pixel (127, 127), giving 127 +
// 381 = 508, which is 252 as a byte.
TEST(TexFile, SmallPictureFillsTwoByTwoBlocks)
{
    uint8_t palette[768];
    texture *tex =
        load_tex(pbm_file(128, 128, [](int x, int y) { return (uint8_t)(x + 3 * y); }), palette);
    ASSERT_NE(tex, nullptr);
    for (int y : {0, 1, 64, 255})
        for (int x : {0, 1, 2, 255})
            EXPECT_EQ(tex[y * 256 + x], (uint8_t)(x / 2 + 3 * (y / 2))) << x << "," << y;
    tex_free(tex);
}

TEST(TexFile, BitPlanePictureGivesTheSameTexture)
{
    auto pixel = [](int x, int y) { return (uint8_t)(x * 37 + y * 11); };
    uint8_t pal_chunky[768], pal_planar[768];
    texture *chunky = load_tex(pbm_file(64, 40, pixel), pal_chunky);
    texture *planar = load_tex(pbm_file(64, 40, pixel, true, true), pal_planar);
    ASSERT_NE(chunky, nullptr);
    ASSERT_NE(planar, nullptr);
    EXPECT_EQ(std::memcmp(chunky, planar, tex_texels), 0);
    EXPECT_EQ(std::memcmp(pal_chunky, pal_planar, 768), 0);
    // The 64 x 40 picture is stretched both ways, so the last texel reads its last pixel, (63,
    // 39).
    EXPECT_EQ(planar[255 * 256 + 255], pixel(63, 39));
    tex_free(chunky);
    tex_free(planar);
}

TEST(TexFile, FailuresReturnNull)
{
    uint8_t palette[768];
    EXPECT_EQ(tex_from_iff_file("/nonexistent/pic.iff", palette), nullptr);
    EXPECT_EQ(load_tex(pbm_file(16, 16, [](int, int) { return (uint8_t)1; }, false), palette),
              nullptr);
    bytes cut = pbm_file(16, 16, [](int, int) { return (uint8_t)1; });
    // Dropping the last 20 bytes cuts off the body's end while the BODY and FORM lengths still
    // claim those bytes.
    cut.erase(cut.end() - 20, cut.end());
    EXPECT_EQ(load_tex(cut, palette), nullptr);
    EXPECT_EQ(load_tex(pbm_file(0, 16, [](int, int) { return (uint8_t)1; }), palette), nullptr);
}

} // namespace
