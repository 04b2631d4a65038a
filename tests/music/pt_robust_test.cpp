// Loader and player on arbitrary module bytes: nothing outside the module or the tables is read.
#include <gtest/gtest.h>

#include <random>

#include "music/music.h"
#include "music/pt.h"
#include "tests/music/test_module.h"

namespace {

// Random headers, order lists, notes and sample fields behind a valid signature, cut at a
// random length. Under the sanitizer build any read past the module or a table fails here.
TEST(Robustness, ArbitraryModulesStayInBounds)
{
    std::mt19937 rng(1234);
    const char *signatures[] = {"M.K.", "2CHN", "6CHN", "12CH", "32CH"};
    const int channels[] = {4, 2, 6, 12, 32};
    int loaded = 0;
    for (int round = 0; round < 300; round++) {
        SCOPED_TRACE(round);
        int kind = (int)(rng() % 5);
        test_module m = tm_new(channels[kind], signatures[kind], 3);
        for (size_t i = 20; i < 1080; i++)
            m.header[i] = (uint8_t)rng();
        // Order entries name the three patterns, and now and then any pattern at all.
        for (int i = 0; i < 128; i++)
            m.header[952 + i] = (uint8_t)(rng() % 3);
        if (round % 10 == 0)
            m.header[952 + rng() % 128] = (uint8_t)rng();
        for (uint8_t &b : m.patterns)
            b = (uint8_t)rng();
        std::vector<uint8_t> bytes = tm_bytes(m);
        bytes.resize(bytes.size() + rng() % 4000);
        for (size_t i = 1084 + m.patterns.size(); i < bytes.size(); i++)
            bytes[i] = (uint8_t)rng();
        if (round % 3 == 0)
            bytes.resize(1084 + rng() % (bytes.size() - 1083));
        // Exactly as long as the data: a sanitizer sees any read past its end.
        bytes.shrink_to_fit();

        if (!rec_load(bytes))
            continue;
        loaded++;
        const int8_t *begin = (const int8_t *)bytes.data();
        const int8_t *end = begin + bytes.size();
        for (const rec_sample &s : rec_samples) {
            EXPECT_GE(s.data, begin);
            EXPECT_LE(s.data + s.length, end);
            if (s.looped) {
                EXPECT_LT(s.loop_start, s.loop_end);
                EXPECT_LE(s.data + s.loop_end, end);
            }
        }
        for (int t = 0; t < 1500; t++) {
            pt_tick();
            // The row being played lies inside the module's converted patterns.
            const uint8_t *row = (const uint8_t *)pt_row_notes;
            ASSERT_GE(row, bytes.data() + 1084);
            ASSERT_LE(row + 4 * pt_channel_count, bytes.data() + bytes.size());
            ASSERT_GE(pt_row, -1);
            ASSERT_LE(pt_row, 63);
        }
        for (const rec_call &c : rec_calls) {
            if (c.op == 'S') {
                ASSERT_TRUE(c.value >= 1 && c.value <= 31);
            }
        }
    }
    EXPECT_GT(loaded, 100);
}

} // namespace
