// Module loader: signatures, instrument headers, note conversion, samples and bounds.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>

#include "music/music.h"
#include "music/pt.h"
#include "tests/music/test_module.h"

namespace {

struct signature_case {
    const char *signature;
    int channels;
};

void PrintTo(const signature_case &c, std::ostream *os)
{
    *os << '"' << c.signature << "\" gives " << c.channels << " channels";
}

class LoaderSignature : public testing::TestWithParam<signature_case> {};

TEST_P(LoaderSignature, GivesItsChannelCountOrIsRejected)
{
    const signature_case &c = GetParam();
    // A rejected signature is still built with four channels. Its four characters are still
    // expected in pt_signature while the channel count reads 0.
    test_module m = tm_new(c.channels ? c.channels : 4, c.signature, 1);
    std::vector<uint8_t> bytes = tm_bytes(m);
    int32_t loaded = rec_load(bytes);
    EXPECT_EQ(pt_channel_count, c.channels);
    EXPECT_STREQ(pt_signature, c.signature);
    if (c.channels) {
        EXPECT_EQ(loaded, 1);
        EXPECT_EQ(rec_channel_count, c.channels);
    } else {
        // On rejection nothing reaches the sound system: no channel count, no samples, and
        // position 0.
        EXPECT_EQ(loaded, 0);
        EXPECT_STREQ(pt_error_text, "pt_takemod error: unknown module type!");
        EXPECT_EQ(rec_channel_count, -1);
        EXPECT_TRUE(rec_samples.empty());
        EXPECT_EQ(music_get_position(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LoaderSignature,
                         testing::Values(signature_case{"M.K.", 4}, signature_case{"M!K!", 4},
                                         signature_case{"FLT4", 4}, signature_case{"4CHN", 4},
                                         signature_case{"2CHN", 2}, signature_case{"6CHN", 6},
                                         signature_case{"FLT8", 8}, signature_case{"OCTA", 8},
                                         signature_case{"12CH", 12}, signature_case{"32CH", 32},
                                         signature_case{"STOP", 0}, signature_case{"M.K ", 0},
                                         signature_case{"34CH", 0}, signature_case{"12ch", 0}),
                         [](const testing::TestParamInfo<signature_case> &i) {
                             std::string name;
                             for (const char *p = i.param.signature; *p; p++)
                                 name += std::isalnum((unsigned char)*p) ? *p : '_';
                             // "M.K." and "M!K!" both become M_K_, so the index keeps the test
                             // names unique.
                             return name + "_" + std::to_string(i.index);
                         });

struct note_case {
    int period;
    int index;
};

void PrintTo(const note_case &c, std::ostream *os)
{
    *os << "period " << c.period << " gives note " << c.index;
}

class LoaderNoteIndex : public testing::TestWithParam<note_case> {};

// A period between two notes becomes the higher note; none below the table, or 0, is no note.
TEST_P(LoaderNoteIndex, TakesTheFirstIndexAtOrBelowThePeriod)
{
    test_module m = tm_new(4, "M.K.", 1);
    // Instrument 0x13 is above 15, so it tests that the loader reads the instrument number past
    // its low nibble.
    tm_note(m, 0, 5, 2, GetParam().period, 0x13, 0xC, 0x2A);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);
    // Notes are converted in place, four per row: row 5, channel 2 is entry 5 * 4 + 2.
    const pt_note &n = pt_patterns[0][5 * 4 + 2];
    EXPECT_EQ(n.note, GetParam().index);
    EXPECT_EQ(n.instrument, 0x13);
    EXPECT_EQ(n.effect, 0xC);
    EXPECT_EQ(n.param, 0x2A);
}

// 430 lies between 453 (note 35) and 428 (note 36), so it gives 36. 3500 and 4095 lie above 3424,
// so they give 0. 27 and 0 lie below 28 and give 84.
INSTANTIATE_TEST_SUITE_P(Table, LoaderNoteIndex,
                         testing::Values(note_case{428, 36}, note_case{430, 36}, note_case{453, 35},
                                         note_case{3500, 0}, note_case{3424, 0}, note_case{4095, 0},
                                         note_case{28, 83}, note_case{29, 83}, note_case{27, 84},
                                         note_case{0, 84}),
                         [](const testing::TestParamInfo<note_case> &i) {
                             return "period" + std::to_string(i.param.period);
                         });

TEST(Loader, ReadsInstrumentHeadersWithTheirLimits)
{
    test_module m = tm_new(4, "M.K.", 1);
    // Finetune 0x1D keeps only its low nibble, 13. Length and loop are in words, so 100 words is
    // 200 bytes.
    tm_instrument(m, 1, 100, 0x1D, 65, 0, 1);   // loop of one word: not looped; volume 65 -> 64
    tm_instrument(m, 2, 100, 0x07, 64, 10, 2);  // loop of two words: looped
    // 0xF8 keeps 8 as finetune, and 8 words become 16 bytes.
    tm_instrument(m, 31, 8, 0xF8, 12, 0, 0);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);

    EXPECT_EQ(pt_sample_length[1], 200);
    EXPECT_EQ(pt_sample_finetune[1], 13);
    EXPECT_EQ(pt_sample_volume[1], 64);
    EXPECT_EQ(pt_sample_finetune[2], 7);
    EXPECT_EQ(pt_sample_loop_start[2], 20);
    EXPECT_EQ(pt_sample_loop_length[2], 4);
    EXPECT_EQ(pt_sample_finetune[31], 8);
    EXPECT_EQ(pt_sample_volume[31], 12);

    // Samples follow the patterns in instrument order; empty instruments are skipped.
    ASSERT_EQ(rec_samples.size(), 3u);
    // The 1084 header bytes and one 1024-byte pattern (64 rows of four 4-byte notes) come first.
    // The sample pointers point into the loaded buffer itself.
    const int8_t *data = (const int8_t *)bytes.data() + 1084 + 1024;
    EXPECT_EQ(rec_samples[0].index, 1);
    EXPECT_EQ(rec_samples[0].data, data);
    EXPECT_EQ(rec_samples[0].length, 200u);
    EXPECT_EQ(rec_samples[0].looped, 0);
    EXPECT_EQ(rec_samples[1].index, 2);
    EXPECT_EQ(rec_samples[1].data, data + 200);
    EXPECT_EQ(rec_samples[1].loop_start, 20u);
    // The loop end is start plus length: 10 and 2 words become 20 + 4 = 24 bytes.
    EXPECT_EQ(rec_samples[1].loop_end, 24u);
    EXPECT_EQ(rec_samples[1].looped, 1);
    EXPECT_EQ(rec_samples[2].index, 31);
    EXPECT_EQ(rec_samples[2].data, data + 400);
    EXPECT_EQ(rec_samples[2].length, 16u);
}

struct restart_case {
    int stored;
    int read;
};

void PrintTo(const restart_case &c, std::ostream *os)
{
    *os << "stored " << c.stored << " reads " << c.read;
}

class LoaderRestart : public testing::TestWithParam<restart_case> {};

TEST_P(LoaderRestart, AboveOneHundredTwentySixReadsZero)
{
    test_module m = tm_new(4, "M.K.", 1);
    tm_song(m, 3, GetParam().stored, {0, 0, 0});
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);
    EXPECT_EQ(pt_restart, GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Table, LoaderRestart,
                         testing::Values(restart_case{0, 0}, restart_case{25, 25},
                                         restart_case{126, 126}, restart_case{127, 0},
                                         restart_case{255, 0}),
                         [](const testing::TestParamInfo<restart_case> &i) {
                             return "stored" + std::to_string(i.param.stored);
                         });

// The pattern count comes from all 128 entries, also those past the song length, and every
// pattern up to it is converted in place.
TEST(Loader, CountsOrderEntriesPastTheSongLength)
{
    test_module m = tm_new(4, "M.K.", 4);
    tm_song(m, 1, 0, {1});
    // The order table starts at header offset 952. Entry 100 lies past song length 1 yet still
    // raises the pattern count to 4.
    m.header[952 + 100] = 3;
    tm_note(m, 3, 63, 3, 428, 1);
    tm_instrument(m, 1, 2, 0, 64);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);
    EXPECT_EQ(pt_highest_pattern, 3);
    EXPECT_EQ(pt_patterns[3], (pt_note *)(bytes.data() + 1084 + 3 * 1024));
    EXPECT_EQ(pt_patterns[3][63 * 4 + 3].note, 36);
    ASSERT_EQ(rec_samples.size(), 1u);
    // Sample data starts after all four patterns, at 1084 + 4 * 1024, not after the one pattern
    // the song plays.
    EXPECT_EQ(rec_samples[0].data, (const int8_t *)bytes.data() + 1084 + 4 * 1024);
}

TEST(Loader, TakesASongLengthAbove128As128)
{
    test_module m = tm_new(4, "M.K.", 1);
    tm_song(m, 200, 0, {});
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);
    EXPECT_EQ(pt_song_length, 128);
}

// A module cut short is refused, or its samples are cut at its end, so nothing past its last
// byte is read or handed to the mixer.
TEST(Loader, NeverReachesPastTheModulesEnd)
{
    test_module m = tm_new(4, "M.K.", 2);
    tm_song(m, 2, 0, {0, 1});
    tm_instrument(m, 1, 100, 0, 64);
    tm_instrument(m, 2, 100, 0, 64, 80, 40);
    std::vector<uint8_t> full = tm_bytes(m);

    // 1083 bytes is one short of the full header.
    std::vector<uint8_t> header_only(full.begin(), full.begin() + 1083);
    EXPECT_EQ(rec_load(header_only), 0);
    EXPECT_EQ(pt_channel_count, 0);

    // The header declares two patterns, but the second is cut after 1000 of its 1024 bytes.
    std::vector<uint8_t> one_pattern(full.begin(), full.begin() + 1084 + 1024 + 1000);
    EXPECT_EQ(rec_load(one_pattern), 0);
    EXPECT_STREQ(pt_error_text, "pt_takemod error: module too short!");
    EXPECT_EQ(pt_channel_count, 0);
    EXPECT_TRUE(rec_samples.empty());

    // The second sample loses its last 100 bytes: its loop (160..240) is cut to 160..100 and
    // so plays once.
    std::vector<uint8_t> cut(full.begin(), full.end() - 100);
    ASSERT_EQ(rec_load(cut), 1);
    ASSERT_EQ(rec_samples.size(), 2u);
    EXPECT_EQ(rec_samples[1].length, 100u);
    EXPECT_EQ(rec_samples[1].loop_end, 100u);
    EXPECT_EQ(rec_samples[1].looped, 0);
    // The cut sample ends exactly at the buffer's last byte.
    EXPECT_EQ(rec_samples[1].data + rec_samples[1].length, (const int8_t *)cut.data() + cut.size());
}

TEST(Loader, ReadsBigEndianFieldsAtTheCursor)
{
    uint8_t bytes[] = {0x12, 0x34, 0xAB, 0xFF, 0x01};
    pt_module_bytes = bytes;
    pt_read_cursor = 0;
    // Words are big-endian: 0x12, 0x34 reads as 0x1234. The cursor moves 2 + 1 + 1 + 1 = 5 bytes.
    EXPECT_EQ(pt_read_word(), 0x1234);
    EXPECT_EQ(pt_read_byte(), 0xAB);
    pt_skip(1);
    EXPECT_EQ(pt_read_byte(), 0x01);
    EXPECT_EQ(pt_read_cursor, 5u);
}

// The table's first and last entries per finetune row, and the shape every row must have.
TEST(PeriodTable, RowsAreDetunedNotesWithTheirBoundEnds)
{
    // Rows 8..15 hold finetunes -8..-1, so their periods are higher than row 0's.
    const int first[16] = {3424, 3400, 3376, 3352, 3328, 3304, 3280, 3256,
                           3628, 3600, 3576, 3548, 3524, 3500, 3472, 3448};
    const int last[16] = {28, 28, 28, 27, 27, 27, 27, 27, 30, 30, 29, 29, 29, 29, 28, 28};
    for (int f = 0; f < 16; f++) {
        SCOPED_TRACE(f);
        const uint16_t *row = pt_period_table[f];
        EXPECT_EQ(row[0], first[f]);
        EXPECT_EQ(row[83], last[f]);
        // Entry 84 repeats entry 83, so index 84 stays within the row.
        EXPECT_EQ(row[84], row[83]);
        int t = f < 8 ? f : f - 16;
        for (int i = 0; i < 84; i++) {
            EXPECT_LE(row[i + 1], row[i]);
            // Each finetune step is taken as 1/96 of an octave. The tolerance of 1 plus 0.4%
            // allows for rounding to whole periods.
            double expected = pt_period_table[0][i] * std::pow(2.0, -t / 96.0);
            EXPECT_NEAR(row[i], expected, 1.0 + expected * 0.004) << "note " << i;
        }
    }
    // Spot checks: for finetune 13 (that is, -3), note 36 is 437 instead of 428.
    EXPECT_EQ(pt_period_table[0][36], 428);
    EXPECT_EQ(pt_period_table[13][36], 437);
    EXPECT_EQ(pt_period_table[13][1], 3303);
    EXPECT_EQ(pt_period_table[13][82], 30);
}

} // namespace
