// The mode menu: its text, the answer line read, the key table and missing modes.
#include <cctype>

#include "tests/display/display_console.h"

namespace {

TEST_F(ConsoleTest, MenuPrintsItsFifteenLinesAndNoPrompt)
{
    display_stdin in("1\n", false);
    ::testing::internal::CaptureStdout();
    vid_open(320, 240, 32, 2);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Please select display mode:\n"
              "VGA modes:\n"
              "1 - 320x200x8bit (Grayscale strethed)\n"
              "2 - 320x240x8bit (Grayscale tweak)\n"
              "3 - 360x480x8bit (Raster tweak, slow)\n"
              "Lowres SVGA modes:\n"
              "4 - 320x200x15bit (Stretched)\n"
              "5 - 320x200x16bit (Stretched)\n"
              "6 - 320x200x24bit (Stretched)\n"
              "7 - 320x200x32bit (Stretched)\n"
              "Hires SVGA modes:\n"
              "8 - 640x480x8bit (Slow raster)\n"
              "9 - 640x480x15bit (Slow)\n"
              "A - 640x480x16bit (Slow)\n"
              "Note: This demo runs internally in 320x240x32b\n");
}

struct answer_case {
    const char *name;
    std::string input;
    int32_t result;
    int32_t mode;          // the mode set afterwards (TEXT: none)
    std::string left;      // what stays unread on standard input
};

const answer_case answer_cases[] = {
    {"lower_a", "a\n", 1, G640x480x64K, ""},
    {"first_character_only", "A7\n", 1, G640x480x64K, ""},
    {"key_1", "1\n", 1, G320x200x256, ""},
    {"key_8", "8 please\n", 1, G640x480x256, ""},
    {"colon", ":\n", 0, TEXT, ""},
    {"at_sign", "@\n", 0, TEXT, ""},
    {"zero", "0\n", 0, TEXT, ""},
    {"B", "B\n", 0, TEXT, ""},
    {"empty_line", "\n", 0, TEXT, ""},
    {"end_of_input", "", 0, TEXT, ""},
    {"end_of_input_mid_line", "5", 1, G320x200x64K, ""},
    {"leading_space", " 5\n", 0, TEXT, ""},
    {"long_line", "5" + std::string(300, 'x') + "\n\033y", 1, G320x200x64K, "\033y"},
    {"bytes_after_the_line_stay", "2\n\033", 1, G320x240x256, "\033"},
    {"high_byte", "\xe1\n", 0, TEXT, ""},
};

TEST_F(ConsoleTest, AnswersAsTheKeyTableSays)
{
    for (const answer_case &c : answer_cases) {
        reset();
        display_stdin in(c.input, false);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(vid_open(320, 240, 32, 2), c.result) << c.name;
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(vga_getmode(), c.mode) << c.name;
        EXPECT_EQ(in.rest(), c.left) << c.name;
        if (c.result)
            EXPECT_NE(vid_blitter, nullptr) << c.name;
        else
            EXPECT_EQ(vid_blitter, nullptr) << c.name;
    }
}

// Every possible first byte: only 1 to 9, A and a open a mode; the others leave the screen
// and the blitter as they were.
TEST_F(ConsoleTest, EveryFirstByte)
{
    for (int b = 0; b < 256; b++) {
        reset();
        bool key = (b >= '1' && b <= '9') || b == 'A' || b == 'a';
        std::string line(1, (char)b);
        EXPECT_EQ(open_with(line + "\n"), key ? 1 : 0) << "byte " << b;
        EXPECT_EQ(vga_getmode() != TEXT, key) << "byte " << b;
        EXPECT_EQ(vid_blitter != nullptr, key) << "byte " << b;
    }
}

// Keys 4 to 9 and A are refused when the card lacks their mode, before any mode is set.
// Keys 1 to 3 are never asked and the failed mode set goes unnoticed: the show then draws
// into a card with no mode set, which shows nothing and must not fail.
TEST_F(ConsoleTest, MissingModes)
{
    const auto f = display_frame(4);
    for (const vid_key &k : vid_keys) {
        reset();
        vga_markmissing(k.mode, 1);
        std::string answer(1, k.key);
        EXPECT_EQ(open_with(answer + "\n"), k.ask ? 0 : 1) << "key " << k.key;
        EXPECT_EQ(vga_getmode(), TEXT) << "key " << k.key;
        if (!k.ask) {
            vid_show(f.data());
            vid_show(f.data());
        }
    }
}

// The key table: every key names a set that vid_install knows, a mode the card has, and a
// page size of one screen of that mode (0 where the second page does not fit).
TEST_F(ConsoleTest, KeyTableEntriesMatchTheirModes)
{
    for (const vid_key &k : vid_keys) {
        reset();
        ASSERT_TRUE(vga_hasmode(k.mode)) << k.key;
        vga_setmode(k.mode);
        EXPECT_EQ(vid_install(k.set_id), 1) << k.key;
        const vga_modeinfo *m = vga_getmodeinfo();
        int32_t screen = m->width * m->height * m->bytes_per_pixel;
        if (k.page_size) {
            EXPECT_EQ(k.page_size, screen) << k.key;
        }
        EXPECT_EQ(k.ask, k.key >= '4') << k.key;
    }
}

}  // namespace
