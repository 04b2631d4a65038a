// The frame-line converters: exact bytes, a per-pixel reference over a row, job globals kept.
#include <cstring>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "display/cv.h"

namespace {

constexpr uint32_t white = 0x00FFFFFF;
constexpr uint32_t mixed = 0x00FF8040;   // R 255, G 128, B 64
// Fill byte of every destination buffer: a byte that still holds it was not written, and any other
// byte must appear in the case's writes.
constexpr uint8_t untouched = 0xAA;

struct cv_case {
    const char *name;
    void (*convert)();
    int32_t count;
    std::vector<uint32_t> src;
    // Offsets are relative to the job's start, which lies 16 bytes into the test buffer, so stray
    // writes before the start are caught too.
    std::vector<std::pair<int, uint8_t>> writes;   // every byte the job may write
};

// The sixteen source pixels 0x00RRGGBB with bytes n*3+1, n*3+2, n*3+3 for pixel n.
std::vector<uint32_t> cv_numbered(int n)
{
    // Example for n = 4: pixel 1 is 0x00060504, so blue 4, green 5, red 6. The rgb888 case then
    // expects bytes 1 to 12 in order: blue, green, red per pixel, with the top byte dropped.
    std::vector<uint32_t> v;
    for (int i = 0; i < n; i++)
        v.push_back((uint32_t)(i * 3 + 3) << 16 | (uint32_t)(i * 3 + 2) << 8 | (uint32_t)(i * 3 + 1));
    return v;
}

// gray8 is (r + g + b) / 8, truncated: white gives 765 / 8 = 95, mixed 447 / 8 = 55, 0x808080 384
// / 8 = 48. The raster red byte is r / 4, so 255 gives 63. raster_2x2 writes red then green-blue,
// and one row (640 bytes) lower the same two bytes in the other order. In rgb888, count 1 is one
// group of four pixels, 12 bytes.
const cv_case cv_cases[] = {
    {"gray8 white", cv_gray8, 1, {white}, {{0, 95}}},
    {"gray8 mixed", cv_gray8, 1, {mixed}, {{0, 55}}},
    {"gray8 mid grey", cv_gray8, 1, {0x00808080}, {{0, 48}}},
    {"gray8 count 0 writes nothing", cv_gray8, 0, {white}, {}},
    {"gray8_planar takes every fourth pixel", cv_gray8_planar, 2,
     {white, 0, 0, 0, 0x00808080, white, white, white}, {{0, 95}, {1, 48}}},
    {"raster_planar red above green-blue", cv_raster_planar, 1, {mixed}, {{0, 63}, {90, 168}}},
    {"raster_planar every fourth pixel", cv_raster_planar, 2, {white, mixed, mixed, mixed, mixed},
     {{0, 63}, {90, 128 + 7 * 16 + 15}, {1, 63}, {91, 168}}},
    {"raster_2x2 block", cv_raster_2x2, 1, {mixed}, {{0, 63}, {1, 168}, {640, 168}, {641, 63}}},
    {"raster_2x2 black", cv_raster_2x2, 1, {0}, {{0, 0}, {1, 128}, {640, 128}, {641, 0}}},
    {"rgb555 white", cv_rgb555, 1, {white}, {{0, 0xFF}, {1, 0x7F}}},
    {"rgb555 mixed", cv_rgb555, 1, {mixed}, {{0, 0x08}, {1, 0x7E}}},     // 31, 16, 8
    {"rgb565 white", cv_rgb565, 1, {white}, {{0, 0xFF}, {1, 0xFF}}},
    {"rgb565 mixed", cv_rgb565, 1, {mixed}, {{0, 0x08}, {1, 0xFC}}},     // 31, 32, 8
    {"rgb555 odd count: a pair, then one", cv_rgb555, 3, {white, mixed, white},
     {{0, 0xFF}, {1, 0x7F}, {2, 0x08}, {3, 0x7E}, {4, 0xFF}, {5, 0x7F}}},
    {"rgb565 odd count: a pair, then one", cv_rgb565, 3, {white, mixed, white},
     {{0, 0xFF}, {1, 0xFF}, {2, 0x08}, {3, 0xFC}, {4, 0xFF}, {5, 0xFF}}},
    {"rgb555_x2 count 1", cv_rgb555_x2, 1, {mixed}, {{0, 0x08}, {1, 0x7E}, {2, 0x08}, {3, 0x7E}}},
    {"rgb565_x2 count 1", cv_rgb565_x2, 1, {mixed}, {{0, 0x08}, {1, 0xFC}, {2, 0x08}, {3, 0xFC}}},
    {"rgb888 one group", cv_rgb888, 1, cv_numbered(4),
     {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}, {11, 12}}},
    {"rgb888 white group", cv_rgb888, 1, {white, white, white, white},
     {{0, 255}, {1, 255}, {2, 255}, {3, 255}, {4, 255}, {5, 255}, {6, 255}, {7, 255}, {8, 255},
      {9, 255}, {10, 255}, {11, 255}}},
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const cv_case &c, std::ostream *os)
{
    *os << c.name;
}

class CvTest : public ::testing::TestWithParam<cv_case> {
protected:
    // The raster cases' green-blue bytes are checked against ref_gb, which the table is required
    // to match, so the table is filled once before any case runs.
    static void SetUpTestSuite() { vid_raster_table_init(); }
};

TEST_P(CvTest, WritesExactlyItsBytes)
{
    const cv_case &c = GetParam();
    std::vector<uint32_t> src = c.src;
    // Converters read past count: gray8_planar with count 2 reads pixels 0 and 4, and rgb888 with
    // count 1 reads four pixels. The zero padding keeps every such read inside the vector.
    src.resize(64, 0);
    uint8_t dst[2048];
    std::memset(dst, untouched, sizeof dst);
    // 16 bytes before the start catch writes below the job. The 2048 bytes leave room past
    // raster_2x2's second row at offset 640.
    uint8_t *start = dst + 16;

    cv_count = c.count;
    cv_src = (const uint8_t *)src.data();
    cv_dst = start;
    c.convert();

    // A converter must leave the three job globals exactly as the caller set them.
    EXPECT_EQ(cv_count, c.count);
    EXPECT_EQ(cv_src, (const uint8_t *)src.data());
    EXPECT_EQ(cv_dst, start);
    std::vector<int> expected(sizeof dst, untouched);
    for (auto [at, byte] : c.writes)
        expected[16 + at] = byte;
    // Every byte of the buffer is compared, so the message gives offsets from the job's start,
    // negative before it.
    for (size_t i = 0; i < sizeof dst; i++)
        EXPECT_EQ(dst[i], expected[i]) << c.name << ": byte " << (int)i - 16;
}

// gtest case names may hold only letters, digits and underscores, so every other character of the
// case name becomes '_'.
INSTANTIATE_TEST_SUITE_P(Cases, CvTest, ::testing::ValuesIn(cv_cases),
                         [](const auto &info) {
                             std::string n = info.param.name;
                             for (char &ch : n)
                                 if (!isalnum((unsigned char)ch))
                                     ch = '_';
                             return n;
                         });

// Reference formulas, written per component as the display formats define them.
uint32_t ref_b(uint32_t p) { return p & 0xFF; }
uint32_t ref_g(uint32_t p) { return p >> 8 & 0xFF; }
uint32_t ref_r(uint32_t p) { return p >> 16 & 0xFF; }
// Mixed gives 31 << 10 | 16 << 5 | 8 = 0x7E08, stored low byte first as 0x08, 0x7E.
uint32_t ref_555(uint32_t p) { return (ref_r(p) >> 3) << 10 | (ref_g(p) >> 3) << 5 | ref_b(p) >> 3; }
// Green keeps six bits here: 128 >> 2 = 32, so mixed gives 0xFC08.
uint32_t ref_565(uint32_t p) { return (ref_r(p) >> 3) << 11 | (ref_g(p) >> 2) << 5 | ref_b(p) >> 3; }
// 128 plus the top 3 blue bits times 16 plus the top 4 green bits, so always 128 to 255. Mixed
// gives 128 + 2 * 16 + 8 = 168, and white gives 255.
uint8_t ref_gb(uint32_t p) { return (uint8_t)(128 + (ref_b(p) >> 5) * 16 + (ref_g(p) >> 4)); }

std::vector<uint32_t> cv_row()
{
    std::vector<uint32_t> row(320);
    uint32_t seed = 12345;
    for (uint32_t &p : row) {
        // A fixed seed makes the row the same on every run. Shifting by 8 drops the low bits, and
        // the mask keeps 24 bits as 0x00RRGGBB.
        seed = seed * 1103515245u + 12345u;
        p = seed >> 8 & 0xFFFFFF;
    }
    return row;
}

// One whole row through each converter, with the count its blitters pass, checked pixel by
// pixel against the reference; the bytes past the job stay untouched.
TEST(CvRow, EveryConverterMatchesTheReferenceOverARow)
{
    vid_raster_table_init();
    const std::vector<uint32_t> row = cv_row();
    struct whole_row {
        const char *name;
        void (*convert)();
        int32_t count;
        // The bytes the converter may write from cv_dst on; the 64 bytes after them must stay
        // untouched.
        int32_t dst_bytes;
        void (*expect)(const std::vector<uint32_t> &, uint8_t *);
    };
    const whole_row rows[] = {
        {"gray8", cv_gray8, 320, 320,
         [](const std::vector<uint32_t> &s, uint8_t *e) {
             for (int i = 0; i < 320; i++)
                 e[i] = (uint8_t)((ref_b(s[i]) + ref_g(s[i]) + ref_r(s[i])) / 8);
         }},
        {"gray8_planar", cv_gray8_planar, 80, 80,
         [](const std::vector<uint32_t> &s, uint8_t *e) {
             for (int i = 0; i < 80; i++)
                 e[i] = (uint8_t)((ref_b(s[4 * i]) + ref_g(s[4 * i]) + ref_r(s[4 * i])) / 8);
         }},
        {"raster_planar", cv_raster_planar, 80, 170,
         [](const std::vector<uint32_t> &s, uint8_t *e) {
             for (int i = 0; i < 80; i++) {
                 e[i] = (uint8_t)(ref_r(s[4 * i]) / 4);
                 e[90 + i] = ref_gb(s[4 * i]);
             }
             // raster_planar puts red at 0..79 and green-blue at 90..169, so bytes 80..89 between
             // them stay unwritten.
             for (int i = 80; i < 90; i++)
                 e[i] = untouched;
         }},
        {"raster_2x2", cv_raster_2x2, 320, 1280,
         [](const std::vector<uint32_t> &s, uint8_t *e) {
             for (int i = 0; i < 320; i++) {
                 // Two output rows of 640 bytes each: the first in red, green-blue order, the
                 // second one row lower with the two bytes swapped.
                 e[2 * i] = e[641 + 2 * i] = (uint8_t)(ref_r(s[i]) / 4);
                 e[2 * i + 1] = e[640 + 2 * i] = ref_gb(s[i]);
             }
         }},
        {"rgb555", cv_rgb555, 320, 640,
         [](const std::vector<uint32_t> &s, uint8_t *e) {
             for (int i = 0; i < 320; i++) {
                 e[2 * i] = (uint8_t)ref_555(s[i]);
                 e[2 * i + 1] = (uint8_t)(ref_555(s[i]) >> 8);
             }
         }},
        {"rgb555_x2", cv_rgb555_x2, 320, 1280,
         [](const std::vector<uint32_t> &s, uint8_t *e) {
             // The x2 converters write each source pixel twice, so output pixel i comes from
             // source pixel i / 2, 640 pixels of 2 bytes.
             for (int i = 0; i < 640; i++) {
                 e[2 * i] = (uint8_t)ref_555(s[i / 2]);
                 e[2 * i + 1] = (uint8_t)(ref_555(s[i / 2]) >> 8);
             }
         }},
        {"rgb565", cv_rgb565, 320, 640,
         [](const std::vector<uint32_t> &s, uint8_t *e) {
             for (int i = 0; i < 320; i++) {
                 e[2 * i] = (uint8_t)ref_565(s[i]);
                 e[2 * i + 1] = (uint8_t)(ref_565(s[i]) >> 8);
             }
         }},
        {"rgb565_x2", cv_rgb565_x2, 320, 1280,
         [](const std::vector<uint32_t> &s, uint8_t *e) {
             for (int i = 0; i < 640; i++) {
                 e[2 * i] = (uint8_t)ref_565(s[i / 2]);
                 e[2 * i + 1] = (uint8_t)(ref_565(s[i / 2]) >> 8);
             }
         }},
        {"rgb888", cv_rgb888, 80, 960,
         [](const std::vector<uint32_t> &s, uint8_t *e) {
             for (int i = 0; i < 320; i++) {
                 e[3 * i] = (uint8_t)ref_b(s[i]);
                 e[3 * i + 1] = (uint8_t)ref_g(s[i]);
                 e[3 * i + 2] = (uint8_t)ref_r(s[i]);
             }
         }},
    };
    for (const whole_row &w : rows) {
        // Both buffers have 64 extra bytes of the fill value, so comparing the whole vectors also
        // catches writes past dst_bytes.
        std::vector<uint8_t> dst(w.dst_bytes + 64, untouched), expected(w.dst_bytes + 64, untouched);
        cv_count = w.count;
        cv_src = (const uint8_t *)row.data();
        cv_dst = dst.data();
        w.convert();
        w.expect(row, expected.data());
        EXPECT_EQ(dst, expected) << w.name;
        EXPECT_EQ(cv_count, w.count) << w.name;
        EXPECT_EQ(cv_src, (const uint8_t *)row.data()) << w.name;
        EXPECT_EQ(cv_dst, dst.data()) << w.name;
    }
}

// Every green and blue byte, through the table, lands on the palette entry of its top bits.
TEST(CvRow, RasterTableCoversEveryGreenAndBlue)
{
    // All 65536 entries are checked, indexed by g << 8 | b, which is also the pixel layout ref_gb
    // reads green and blue from.
    vid_raster_table_init();
    for (uint32_t g = 0; g < 256; g++)
        for (uint32_t b = 0; b < 256; b++)
            ASSERT_EQ(vid_raster_table[g << 8 | b], ref_gb(g << 8 | b)) << g << "," << b;
}

}  // namespace
