// The closing results text and the sync data of the runtime.
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>

#include "effects/fx_fire.h"
#include "runtime/demo.h"

// Splits text at each line feed into lines without the feed. A final piece with no line feed fails
// the check and is dropped, and an empty text gives no lines.
static std::vector<std::string> lines_of(const std::string &s)
{
    std::vector<std::string> out;
    size_t a = 0;
    while (a < s.size()) {
        size_t b = s.find('\n', a);
        EXPECT_NE(b, std::string::npos) << "every line ends with a line feed";
        if (b == std::string::npos)
            break;
        out.push_back(s.substr(a, b - a));
        a = b + 1;
    }
    return out;
}

TEST(Results, LayoutOfTheTwoTables)
{
    std::vector<std::string> l = lines_of(demo_results_text);
    // 23 lines: header and rule, ten lines for the first table (five entries of two lines each),
    // the blank at 12, then header, rule and eight lines for the second table's four entries.
    ASSERT_EQ(l.size(), 23u);
    EXPECT_EQ(l[0], " PC DEMO                         Points");
    EXPECT_EQ(l[1], std::string(39, '-'));
    EXPECT_EQ(l[2].substr(0, 11), " 1.Velkor 5");
    EXPECT_EQ(l[3], "   Brakk");
    EXPECT_EQ(l[12], "");
    EXPECT_EQ(l[13], " AMIGA DEMO                      Points");
    EXPECT_EQ(l[14], std::string(39, '-'));
    static const char *const points[] = {"32768", "15", "10", "9", "4", "16384", "18", "3", "2"};
    int entry = 0;
    for (size_t i = 0; i < l.size(); i++) {
        const std::string &s = l[i];
        EXPECT_TRUE(s.empty() || s.back() != ' ') << "trailing blank in line " << i;
        bool first_table = i >= 2 && i < 12, second_table = i >= 15;
        if (!first_table && !second_table)
            continue;
        bool entry_line = (i - (first_table ? 2 : 15)) % 2 == 0;
        if (entry_line) {
            int place = (int)(i - (first_table ? 2 : 15)) / 2 + 1;
            EXPECT_EQ(s.size(), 39u) << i;
            const char head[4] = {' ', (char)('0' + place), '.', 0};
            EXPECT_EQ(s.substr(0, 3), head) << i;
            EXPECT_NE(s[3], ' ') << "title follows the place without a blank, line " << i;
            std::string p = points[entry++];
            // Points are right-aligned to column 39, so "32768" fills columns 34 to 38 and column
            // 33 must be blank.
            EXPECT_EQ(s.substr(39 - p.size()), p) << i;
            EXPECT_EQ(s[39 - p.size() - 1], ' ') << i;
        } else {
            EXPECT_EQ(s.substr(0, 3), "   ") << i;
            EXPECT_NE(s[3], ' ') << i;
            EXPECT_LE(s.size(), 39u) << i;
        }
    }
    EXPECT_EQ(entry, 9);
    // Allows a line feed and any byte of 0x20 or above except 0x7f. Because of the unsigned char,
    // bytes of 0x80 and above pass.
    for (const unsigned char c : std::string(demo_results_text))
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7f)) << (int)c;
}

TEST(Sync, ConditionTablesAsStored)
{
    const int32_t fire[17] = {-1, -1, 4, 4, -1, -1, -1, -1, -1, -1, -1, -1, 4, 0, 0, 1, 1};
    const int32_t beat3[17] = {-1, -1, 3, 3, -1, -1, -1, -1, -1, -1, -1, -1, 8, 0, 0, 1, 1};
    const int32_t beat5[17] = {-1, -1, 5, 5, -1, -1, -1, -1, -1, -1, -1, -1, 2, 0, 0, 1, 1};
    // memcmp compares all 17 stored 32-bit words of each condition exactly.
    EXPECT_EQ(std::memcmp(demo_sync_conds[0].w, fire, sizeof fire), 0);
    EXPECT_EQ(std::memcmp(demo_sync_conds[1].w, beat3, sizeof beat3), 0);
    EXPECT_EQ(std::memcmp(demo_sync_conds[2].w, beat5, sizeof beat5), 0);
    EXPECT_EQ(demo_sync_table[0].callback, demo_sync_fire);
    EXPECT_EQ(demo_sync_table[0].count, 1);
    EXPECT_EQ(demo_sync_table[0].conds, &demo_sync_conds[0]);
    EXPECT_NE(demo_sync_table[1].callback, nullptr);
    EXPECT_EQ(demo_sync_table[1].count, 2);
    EXPECT_EQ(demo_sync_table[1].conds, &demo_sync_conds[1]);
    // The third table entry must have a null callback.
    EXPECT_EQ(demo_sync_table[2].callback, nullptr);
}

TEST(Sync, BeatCallbackCountsAndTableEntryCallsIt)
{
    // The counter is global, so it is reset here to make the counts start from 1.
    demo_beat_count = 0;
    EXPECT_EQ(demo_sync_beat(), 1);
    EXPECT_EQ(demo_sync_beat(), 2);
    EXPECT_EQ(demo_sync_beat(), 3);
    // Entry 1's callback must increase the same counter, taking it from 3 to 4.
    demo_sync_table[1].callback();
    EXPECT_EQ(demo_beat_count.load(), 4);
}

TEST(Sync, FireCallbackGrowsTheRingUpTo459)
{
    struct {
        int32_t before, after;
    } cases[] = {{60, 70}, {449, 459}, {450, 450}, {459, 459}};
    for (auto c : cases) {
        fx_fire_count = c.before;
        demo_sync_table[0].callback();
        EXPECT_EQ(fx_fire_count.load(), c.after) << c.before;
    }
}
