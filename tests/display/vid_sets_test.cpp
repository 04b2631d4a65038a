// The set table, the palettes each set loads, the Esc poll and the blitters' page handling.
#include <cstring>

#include "display/cv.h"
#include "tests/display/display_console.h"

namespace {

// Walks every entry: each installs its own blitter, returns 1, and draws a frame.
TEST_F(ConsoleTest, EverySetInstallsItsOwnBlitter)
{
    // Blitters installed so far, checked so that no two sets share one.
    std::vector<vid_blitter_fn> seen;
    const auto f = display_frame(5);
    for (const vid_set &s : vid_sets) {
        // If several keys map to one set, the last matching key is used.
        const vid_key *key = nullptr;
        for (const vid_key &k : vid_keys)
            if (k.set_id == s.id)
                key = &k;
        ASSERT_NE(key, nullptr) << "set " << s.id << " has no key";
        reset();
        vga_setmode(key->mode);
        EXPECT_EQ(vid_install(s.id), 1) << "set " << s.id;
        ASSERT_NE(vid_blitter, nullptr);
        EXPECT_NE(vid_blitter, vid_blit_none) << "set " << s.id;
        for (vid_blitter_fn b : seen)
            EXPECT_NE(b, vid_blitter) << "set " << s.id << " shares a blitter";
        seen.push_back(vid_blitter);
        // A null destination; 76800 is the frame's 320 * 240 pixels.
        vid_blit(nullptr, f.data(), 76800);
        // ORs every pixel of the top-left 64x8 block, so any nonzero pixel shows that the set
        // drew.
        uint32_t lit = 0;
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 64; x++)
                lit |= vga_peek(x, y);
        EXPECT_NE(lit, 0u) << "set " << s.id << " drew nothing";
    }
}

TEST_F(ConsoleTest, UnknownSetInstallsTheEmptyBlitterAndStillFlips)
{
    ASSERT_EQ(open_with("2\n"), 1);
    // These ids are not in the table: install returns 0 and leaves the empty blitter in place.
    for (int32_t id : {0, 1, 2, 5, 8, 11, 19, -3, 1000}) {
        EXPECT_EQ(vid_install(id), 0) << id;
        EXPECT_EQ(vid_blitter, vid_blit_none) << id;
    }
    const auto f = display_frame(6);
    vid_show(f.data());
    // Even with the empty blitter, vid_show alternates between 0 and 76800, the page size of key
    // 2.
    EXPECT_EQ(vga_getdisplaystart(), 0);
    vid_show(f.data());
    EXPECT_EQ(vga_getdisplaystart(), 76800);
    // The empty blitter wrote nothing, so every visible pixel must still read 0.
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++)
            ASSERT_EQ(vga_peek(x, y), 0u);
}

// The entries each palette sets, and that it leaves the others alone.
TEST_F(ConsoleTest, PalettesOfTheEightBitSets)
{
    // Reads one palette entry as a vector so that all three channels compare in a single check.
    auto colour = [](int i) {
        int32_t r, g, b;
        vga_getpalette(i, &r, &g, &b);
        return std::vector<int32_t>{r, g, b};
    };
    for (int32_t set : {3, 6}) {
        reset();
        vga_setmode(set == 3 ? G320x200x256 : G320x240x256);
        // Every entry is preset to 7, 7, 7 so that entries the install leaves alone can still be
        // seen.
        for (int i = 0; i < 256; i++)
            vga_setpalette(i, 7, 7, 7);
        vid_install(set);
        for (int i = 0; i < 96; i++) {
            // The ramp spans 96 entries: entry 1 gives 63 / 95 = 0, entry 94 gives 62, and entry
            // 95 gives 63.
            int32_t v = 63 * i / 95;
            EXPECT_EQ(colour(i), (std::vector<int32_t>{v, v, v})) << "set " << set << " entry " << i;
        }
        EXPECT_EQ(colour(1), (std::vector<int32_t>{0, 0, 0}));
        EXPECT_EQ(colour(94), (std::vector<int32_t>{62, 62, 62}));
        for (int i = 96; i < 256; i++)
            EXPECT_EQ(colour(i), (std::vector<int32_t>{7, 7, 7})) << "set " << set << " entry " << i;
    }
    // Sets 7 and 4 load red levels 0 to 63 into the first 64 entries, leave 64 to 127 alone and
    // fill 128 to 255 with green-blue.
    for (int32_t set : {7, 4}) {
        reset();
        vga_setmode(set == 7 ? G360x480x256 : G640x480x256);
        for (int i = 0; i < 256; i++)
            vga_setpalette(i, 7, 7, 7);
        vid_install(set);
        for (int i = 0; i < 64; i++)
            EXPECT_EQ(colour(i), (std::vector<int32_t>{i, 0, 0})) << "set " << set << " entry " << i;
        for (int i = 64; i < 128; i++)
            EXPECT_EQ(colour(i), (std::vector<int32_t>{7, 7, 7})) << "set " << set << " entry " << i;
        // Entries follow 128 + 16 * blue + green: 143 is full green, 240 is full blue and 255 is
        // both.
        EXPECT_EQ(colour(128), (std::vector<int32_t>{0, 0, 0}));
        EXPECT_EQ(colour(143), (std::vector<int32_t>{0, 63, 0}));
        EXPECT_EQ(colour(168), (std::vector<int32_t>{0, 33, 18}));
        EXPECT_EQ(colour(240), (std::vector<int32_t>{0, 0, 63}));
        EXPECT_EQ(colour(255), (std::vector<int32_t>{0, 63, 63}));
        // Key 0x8040, which is green 128 and blue 64, maps to 168, the same entry that gb computes
        // for that pixel.
        EXPECT_EQ(vid_raster_table[0x80 << 8 | 0x40], 168) << "set " << set;
    }
}

// The 24-bit set converts 80 groups a line: 960 bytes of the line buffer and no more.
TEST_F(ConsoleTest, TrueColour24FillsExactly960BytesOfTheLineBuffer)
{
    ASSERT_EQ(open_with("6\n"), 1);
    // Marking the buffer with 0xEE shows any byte beyond the converted line as untouched.
    std::memset(vid_line_buf, 0xEE, sizeof vid_line_buf);
    // White makes every converted byte 0xFF; 960 is 320 pixels at 3 bytes each.
    std::vector<uint32_t> f(320 * 240, 0x00FFFFFF);
    vid_show(f.data());
    for (int i = 0; i < 960; i++)
        ASSERT_EQ(vid_line_buf[i], 0xFF) << i;
    for (int i = 960; i < vid_line_buf_size; i++)
        ASSERT_EQ(vid_line_buf[i], 0xEE) << i;
}

// The one-page sets take any destination as page 0; their display start never moves.
TEST_F(ConsoleTest, OnePageSetsIgnoreThePage)
{
    const auto f = display_frame(7);
    auto screen = [] {
        const vga_modeinfo *m = vga_getmodeinfo();
        std::vector<uint32_t> s;
        for (int y = 0; y < m->height; y++)
            for (int x = 0; x < m->width; x++)
                s.push_back(vga_peek(x, y));
        return s;
    };
    // These are the keys whose page_size is 0 in mode_cases.
    for (const char *answer : {"1", "3", "9", "A"}) {
        reset();
        ASSERT_EQ(open_with(std::string(answer) + "\n"), 1);
        vid_blit(nullptr, f.data(), 76800);
        const auto with_null = screen();
        vga_setmode(vga_getmode());
        // An explicit graph_mem destination must give the same screen as null.
        vid_blit(graph_mem, f.data(), 76800);
        EXPECT_EQ(screen(), with_null) << "key " << answer;
        for (int i = 0; i < 4; i++) {
            vid_show(f.data());
            EXPECT_EQ(vga_getdisplaystart(), 0) << "key " << answer;
        }
    }
}

// Queued input, the value vid_esc_pressed must return, and the input it must leave unread.
struct esc_case {
    const char *name;
    std::string queued;
    int32_t result;
    std::string left;
};

TEST_F(ConsoleTest, EscPollDropsKeysBeforeEscAndKeepsTheRest)
{
    // Keys up to and including the first Esc are consumed and any keys after it stay; without an
    // Esc, everything queued is read.
    const esc_case cases[] = {
        {"esc between keys", "x\033y", 1, "y"},
        {"esc first", "\033\033", 1, "\033"},
        {"other key alone", "x", 0, ""},
        {"several other keys", "abc\n", 0, ""},
        {"no key", "", 0, ""},
    };
    for (const esc_case &c : cases) {
        display_stdin in(c.queued, true);
        EXPECT_EQ(vid_esc_pressed(), c.result) << c.name;
        EXPECT_EQ(in.rest(), c.left) << c.name;
    }
}

}  // namespace
