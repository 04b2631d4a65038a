// The console answer line: bounded, the rest of a long line dropped, bytes behind it unread.
#include <cstring>
#include <gtest/gtest.h>

#include "display/vid_line.h"
#include "tests/display/display_stdin.h"

namespace {

// Feeds each case's input through display_stdin, calls vid_read_line with the case's size, and
// checks the returned length, the text kept, that no byte at or past size was written, and what
// stays unread on standard input.
struct line_case {
    const char *name;
    const char *input;
    int32_t size;
    const char *line;
    const char *left;
};

// 500 letters, the newline and an Esc behind it.
const std::string long_input = [] {
    std::string s(502, 'q');
    s[500] = '\n';
    s[501] = '\033';
    return s;
}();
// With size 80 one byte is left for the terminator, so 79 of the 500 letters are kept and the rest
// up to the newline are dropped.
const std::string long_kept(79, 'q');

TEST(AnswerLine, KeepsWhatFitsAndLeavesTheNextLine)
{
    const line_case cases[] = {
        {"short", "ab\ncd\n", 8, "ab", "cd\n"},
        {"exactly fits", "abc\nz", 4, "abc", "z"},
        {"one over", "abcd\nz", 4, "abc", "z"},
        {"long line", long_input.c_str(), 80, long_kept.c_str(), "\033"},
        {"empty line", "\nx", 8, "", "x"},
        {"end of input", "", 8, "", ""},
        {"end of input mid line", "ab", 8, "ab", ""},
        {"size 1 keeps nothing", "abc\nd", 1, "", "d"},
        {"carriage return kept", "1\r\n", 8, "1\r", ""},
    };
    for (const line_case &c : cases) {
        display_stdin in(c.input, false);
        char buf[600];
        // The 0x7E fill marks untouched bytes, so the loop below catches any write at or past
        // size.
        std::memset(buf, 0x7E, sizeof buf);
        EXPECT_EQ(vid_read_line(buf, c.size), (int32_t)std::strlen(c.line)) << c.name;
        EXPECT_EQ(std::string(buf), c.line) << c.name;
        for (size_t i = c.size; i < sizeof buf; i++)
            ASSERT_EQ(buf[i], 0x7E) << c.name << ": wrote past the buffer at " << i;
        EXPECT_EQ(in.rest(), std::string(c.left)) << c.name;
    }
}

}  // namespace
