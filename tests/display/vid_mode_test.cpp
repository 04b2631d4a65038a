// Each of the ten console modes end to end, read back from the card over three frames.
#include <cstring>

#include "tests/display/display_console.h"

namespace {

// Byte pattern written over all of graph_mem before the first show; any pixel a blitter never
// writes reads back as it, which the side borders of key 3 and the odd lines of keys 9 and A rely
// on.
constexpr uint8_t sentinel = 0x5A;

// Source rows that the 200-line modes show: 0 to 238 without 6, 12, ... 234.
std::vector<int> rows_shown()
{
    std::vector<int> rows;
    // There are 239 candidates and 39 multiples of 6 from 6 to 234, so exactly 200 rows stay and
    // rows200[y] is valid for every visible line below 200; for example, y = 5 gives row 5 and y =
    // 6 gives row 7.
    for (int r = 0; r < 239; r++)
        if (r == 0 || r % 6 != 0)
            rows.push_back(r);
    return rows;
}
const std::vector<int> rows200 = rows_shown();

// Frames are row-major and 320 wide; there is no bounds check, so callers keep x below 320 and y
// inside the frame.
uint32_t px(const std::vector<uint32_t> &f, int x, int y) { return f[y * 320 + x]; }
uint32_t red(uint32_t p) { return p >> 16 & 0xFF; }
uint32_t green(uint32_t p) { return p >> 8 & 0xFF; }
uint32_t blue(uint32_t p) { return p & 0xFF; }
// Sums the three channels and divides by 8, so white gives 765 / 8 = 95, and 0x808080 gives 384 /
// 8 = 48.
uint32_t grey(uint32_t p) { return (red(p) + green(p) + blue(p)) / 8; }
// The result runs from 128 to 255: the top three bits of blue pick a block of 16, and the top four
// bits of green pick the entry in it. For G 128, B 64 that is 128 + 2 * 16 + 8 = 168.
uint32_t gb(uint32_t p) { return 128 + (blue(p) / 32) * 16 + green(p) / 16; }
// Keeps five bits per channel with red in bits 10 to 14, so white gives 0x7FFF; w565 keeps six
// bits of green with red from bit 11, so white gives 0xFFFF.
uint32_t w555(uint32_t p) { return (red(p) / 8) << 10 | (green(p) / 8) << 5 | blue(p) / 8; }
uint32_t w565(uint32_t p) { return (red(p) / 8) << 11 | (green(p) / 4) << 5 | blue(p) / 8; }

using expect_fn = uint32_t (*)(const std::vector<uint32_t> &f, int x, int y);

// One row per menu key, holding the answer typed at the prompt, the mode vga_getmode must then
// report, and the expected vid_page_size, which is also the display start of the second page (0
// for one-page modes).
struct mode_case {
    const char *answer;
    int32_t mode;
    int32_t page_size;
    expect_fn expect;   // the raw visible pixel at (x, y) once f is shown
};

const mode_case mode_cases[] = {
    {"1", G320x200x256, 0, [](const auto &f, int x, int y) { return grey(px(f, x, rows200[y])); }},
    {"2", G320x240x256, 76800, [](const auto &f, int x, int y) { return grey(px(f, x, y)); }},
    {"3", G360x480x256, 0,
     [](const auto &f, int x, int y) -> uint32_t {
         // The 360-wide screen shows the 320-pixel frame between columns 20 and 339, and the
         // blitter leaves the 20 columns on each side untouched.
         if (x < 20 || x >= 340)
             return sentinel;
         // There are 480 lines from 240 source rows, so each source row is shown twice.
         uint32_t p = px(f, x - 20, y / 2);
         // Even lines take the red level reduced to the 6-bit range 0 to 63, and odd lines take
         // the green-blue entry.
         return y % 2 ? gb(p) : red(p) / 4;
     }},
    {"4", G320x200x32K, 128000, [](const auto &f, int x, int y) { return w555(px(f, x, rows200[y])); }},
    {"5", G320x200x64K, 128000, [](const auto &f, int x, int y) { return w565(px(f, x, rows200[y])); }},
    {"6", G320x200x16M, 192000, [](const auto &f, int x, int y) { return px(f, x, rows200[y]); }},
    {"7", G320x200x16M32, 256000, [](const auto &f, int x, int y) { return px(f, x, rows200[y]); }},
    {"8", G640x480x256, 307200,
     [](const auto &f, int x, int y) {
         // Each source pixel fills a 2x2 block as a checkerboard: red where x and y have the same
         // parity, so (0,0) and (1,1) are red and (1,0) and (0,1) are green-blue.
         uint32_t p = px(f, x / 2, y / 2);
         return x % 2 == y % 2 ? red(p) / 4 : gb(p);
     }},
    {"9", G640x480x32K, 0,
     [](const auto &f, int x, int y) -> uint32_t {
         // Only even lines are written; on odd lines both bytes of the 16-bit pixel keep the
         // sentinel.
         return y % 2 ? sentinel << 8 | sentinel : w555(px(f, x / 2, y / 2));
     }},
    {"A", G640x480x64K, 0,
     [](const auto &f, int x, int y) -> uint32_t {
         return y % 2 ? sentinel << 8 | sentinel : w565(px(f, x / 2, y / 2));
     }},
};

// Google Test calls this to print a failing parameter, so the key is shown instead of the raw
// bytes of the struct.
void PrintTo(const mode_case &c, std::ostream *os)
{
    *os << "key " << c.answer;
}

class ModeTest : public ConsoleTest, public ::testing::WithParamInterface<mode_case> {
protected:
    // Compares the whole visible screen with the expectation; stops at the first difference.
    static void expect_screen(const mode_case &c, const std::vector<uint32_t> &f, const char *when)
    {
        // The visible size comes from the mode, not the frame, for example 640x480 or 360x480
        // against the 320x240 source.
        const vga_modeinfo *m = vga_getmodeinfo();
        ASSERT_NE(m, nullptr);
        // An ASSERT here only returns from this helper, so the calling test goes on to its next
        // step after a mismatch.
        for (int y = 0; y < m->height; y++)
            for (int x = 0; x < m->width; x++)
                ASSERT_EQ(vga_peek(x, y), c.expect(f, x, y))
                    << "key " << c.answer << ", " << when << ", pixel " << x << "," << y;
    }
};

TEST_P(ModeTest, ShowsEachFrameAndFlipsPages)
{
    const mode_case &c = GetParam();
    ASSERT_EQ(open_with(std::string(c.answer) + "\n"), 1);
    ASSERT_EQ(vga_getmode(), c.mode);
    EXPECT_EQ(vid_page_size, c.page_size);
    // Memory that no blitter writes keeps what was there.
    std::memset(graph_mem, sentinel, vga_memory_size);

    // Three distinct frames let each check tell which frame a page holds.
    const auto f1 = display_frame(1), f2 = display_frame(2), f3 = display_frame(3);
    vid_show(f1.data());
    // The first show always lands on page 0.
    EXPECT_EQ(vga_getdisplaystart(), 0);
    expect_screen(c, f1, "first frame");

    vid_show(f2.data());
    // The second show goes to the page at page_size; for one-page modes that is 0, so the start
    // does not move.
    EXPECT_EQ(vga_getdisplaystart(), c.page_size);
    expect_screen(c, f2, "second frame");
    if (c.page_size) {
        // The second frame went to the other page: page 0 still holds the first.
        vga_setdisplaystart(0);
        expect_screen(c, f1, "page 0 after the second frame");
        // The display start is put back so that the third show flips from the second page again.
        vga_setdisplaystart(c.page_size);
    }

    vid_show(f3.data());
    // The third show is back on page 0, so the two pages alternate.
    EXPECT_EQ(vga_getdisplaystart(), 0);
    expect_screen(c, f3, "third frame");
}

// Test names must be letters, digits and underscores, so each case is named key_ followed by its
// answer, such as key_A.
INSTANTIATE_TEST_SUITE_P(Keys, ModeTest, ::testing::ValuesIn(mode_cases),
                         [](const auto &info) { return std::string("key_") + info.param.answer; });

// The 32-bit set hands the frame's own words to the card, the top byte included.
TEST_F(ConsoleTest, TrueColour32ShowsTheFramesOwnWords)
{
    // Key 7 selects G320x200x16M32, the 32-bit set.
    ASSERT_EQ(open_with("7\n"), 1);
    auto f = display_frame(9);
    for (uint32_t &p : f)
        p |= 0x7F000000;
    vid_show(f.data());
    // Each visible line is 320 words, or 1280 bytes, copied from source row rows200[y] and
    // compared straight against graph_mem at page 0.
    for (int y = 0; y < 200; y++)
        ASSERT_EQ(std::memcmp(graph_mem + 1280 * y, &f[320 * rows200[y]], 1280), 0) << "line " << y;
}

// Visible colours through the palettes: white is 63, 63, 63 in the grey modes, and the pixel
// R 255, G 128, B 64 is red 63 over green-blue entry 168 (green 33, blue 18) in the raster modes.
TEST_F(ConsoleTest, VisibleColoursThroughThePalettes)
{
    struct colour_case {
        const char *answer;
        uint32_t pixel;
        int x, y;
        uint8_t r, g, b;   // 6-bit
    };
    // Grey 0x808080 gives grey 48, which lands on ramp entry 48, level 63 * 48 / 95 = 31.
    const colour_case cases[] = {
        {"1", 0x00FFFFFF, 0, 0, 63, 63, 63},
        {"2", 0x00FFFFFF, 0, 0, 63, 63, 63},
        {"2", 0x00808080, 0, 0, 31, 31, 31},
        {"3", 0x00FF8040, 20, 0, 63, 0, 0},
        {"3", 0x00FF8040, 20, 1, 0, 33, 18},
        {"8", 0x00FF8040, 0, 0, 63, 0, 0},
        {"8", 0x00FF8040, 1, 0, 0, 33, 18},
        {"8", 0x00FF8040, 0, 1, 0, 33, 18},
        {"8", 0x00FF8040, 1, 1, 63, 0, 0},
    };
    for (const colour_case &c : cases) {
        // Each case opens its own mode, so the console state is cleared first.
        reset();
        ASSERT_EQ(open_with(std::string(c.answer) + "\n"), 1);
        // A frame of a single colour makes every source pixel the same, so only the screen
        // position decides red or green-blue.
        std::vector<uint32_t> f(320 * 240, c.pixel);
        vid_show(f.data());
        const vga_modeinfo *m = vga_getmodeinfo();
        std::vector<uint8_t> rgb(m->width * m->height * 3);
        ASSERT_EQ(vga_readback(rgb.data(), (int32_t)rgb.size()), 1);
        const uint8_t *at = &rgb[(c.y * m->width + c.x) * 3];
        // Widens 6 bits to 8 by repeating the top bits, so 63 gives 252 | 3 = 255 and 33 gives 132
        // | 2 = 134.
        auto wide = [](uint8_t v) { return (uint8_t)(v << 2 | v >> 4); };
        EXPECT_EQ(at[0], wide(c.r)) << "key " << c.answer << " at " << c.x << "," << c.y;
        EXPECT_EQ(at[1], wide(c.g)) << "key " << c.answer << " at " << c.x << "," << c.y;
        EXPECT_EQ(at[2], wide(c.b)) << "key " << c.answer << " at " << c.x << "," << c.y;
    }
}

}  // namespace
