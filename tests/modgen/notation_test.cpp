// The score notation: phrases, chord symbols, pad voicing and chord-based lines become the right cells.
#include "tools/modgen/mg_instruments.h"
#include "tools/modgen/mg_notation.h"

#include <gtest/gtest.h>

namespace {

struct notation : testing::Test {
    mg_pattern p;
    void SetUp() override
    {
        for (auto &row : p.cell)
            for (mg_cell &c : row)
                c = mg_empty_cell;
    }
};

// The tracker note of a MIDI pitch on an instrument, from its reference note and pitch.
int note_of(int ins, int midi)
{
    return mg_inst(ins).ref_note + midi - mg_inst(ins).ref_midi;
}

TEST_F(notation, PhraseTokensBecomeCells)
{
    mg_line(p, 3, ins_supersaw, 40, 0, 6, "A4 . ^ C#5:441 .:A02 Bb4");
    struct expect {
        int row, note, ins, effect, param;
    };
    const expect rows[] = {
        {0, note_of(ins_supersaw, 69), ins_supersaw, 0xC, 40},      // a note gets the phrase's volume
        {1, mg_no_note, 0, 0, 0},                                    // nothing
        {2, mg_no_note, 0, 0xC, 0},                                  // silence
        {3, note_of(ins_supersaw, 73), ins_supersaw, 0x4, 0x41},     // its own effect replaces the volume
        {4, mg_no_note, 0, 0xA, 0x02},                               // an effect alone
        {5, note_of(ins_supersaw, 70), ins_supersaw, 0xC, 40},
    };
    for (const expect &e : rows) {
        const mg_cell &c = p.cell[e.row][3];
        EXPECT_EQ(c.note, e.note) << "row " << e.row;
        EXPECT_EQ(c.ins, e.ins) << "row " << e.row;
        EXPECT_EQ(c.effect, e.effect) << "row " << e.row;
        EXPECT_EQ(c.param, e.param) << "row " << e.row;
    }
}

// A drum figure is a character a row, repeated over the span, with hits at four strengths.
TEST_F(notation, DrumFigureRepeatsWithAccents)
{
    mg_line(p, 0, ins_kick, 40, 8, 24, "X.x.|o.g.");
    const int volume[8] = {40, -1, 30, -1, 20, -1, 12, -1};
    for (int row = 8; row < 24; row++) {
        const mg_cell &c = p.cell[row][0];
        int v = volume[(row - 8) % 8];
        EXPECT_EQ(c.ins, v < 0 ? 0 : ins_kick) << "row " << row;
        EXPECT_EQ(c.param, v < 0 ? 0 : v) << "row " << row;
        if (v >= 0) {
            EXPECT_EQ(c.note, mg_inst(ins_kick).ref_note) << "row " << row;
        }
    }
    EXPECT_EQ(p.cell[7][0].ins, 0);
    EXPECT_EQ(p.cell[24][0].ins, 0);
}

TEST_F(notation, ChordSymbols)
{
    std::vector<mg_chord> c = mg_chords("Am . F#sus4 Bbdim", 2);
    ASSERT_EQ(c.size(), 8u);
    struct expect {
        int row, root, t1, t2;
    };
    for (expect e : {expect{0, 9, 3, 7}, expect{3, 9, 3, 7}, expect{4, 6, 5, 7}, expect{7, 10, 3, 6}}) {
        EXPECT_EQ(c[size_t(e.row)].root, e.root) << "row " << e.row;
        EXPECT_EQ(c[size_t(e.row)].tone[1], e.t1) << "row " << e.row;
        EXPECT_EQ(c[size_t(e.row)].tone[2], e.t2) << "row " << e.row;
    }
}

// Chord tones lie in the octave from E3: Am is E3 A3 C4, and F keeps A and C and moves only E to F.
TEST_F(notation, PadMovesOnlyTheVoicesThatChange)
{
    mg_pad(p, 5, ins_pad, 20, 0, 32, mg_chords("Am F", 16));
    std::vector<int> first, moved;
    for (int v = 0; v < 3; v++) {
        first.push_back(p.cell[0][5 + v].note);
        if (p.cell[16][5 + v].note != mg_no_note)
            moved.push_back(p.cell[16][5 + v].note);
    }
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<int>{note_of(ins_pad, 52), note_of(ins_pad, 57), note_of(ins_pad, 60)}));
    EXPECT_EQ(moved, (std::vector<int>{note_of(ins_pad, 53)}));
}

// Chord tones stand above the root, which lies in the octave from `low`.
TEST_F(notation, ChordLineDegrees)
{
    mg_chord_line(p, 9, ins_pluck, 16, 0, 7, mg_chords("C", 7), 57, "1358tf.");
    const int midi[6] = {60, 64, 67, 72, 76, 79};
    for (int row = 0; row < 6; row++)
        EXPECT_EQ(p.cell[row][9].note, note_of(ins_pluck, midi[row])) << "row " << row;
    EXPECT_EQ(p.cell[6][9].note, mg_no_note);
}

// The echo repeats notes later and softer, but never over a note of the echo channel itself.
TEST_F(notation, EchoRepeatsNotesLaterAndSofter)
{
    mg_line(p, 8, ins_supersaw, 30, 0, 8, "A4 . C5 . . . E5 .");
    mg_line(p, 11, ins_bell, 20, 5, 6, "G4");
    mg_echo(p, 8, 11, 3, 12, 0, 8);
    EXPECT_EQ(p.cell[3][11].note, note_of(ins_supersaw, 69));
    EXPECT_EQ(p.cell[3][11].ins, ins_supersaw);
    EXPECT_EQ(p.cell[3][11].param, 12);
    EXPECT_EQ(p.cell[5][11].ins, ins_bell);
    EXPECT_EQ(p.cell[1][11].note, mg_no_note);
    // The E5 on row 6 would echo on row 9, past the span.
    EXPECT_EQ(p.cell[9][11].note, mg_no_note);
}

TEST(notation_errors, BadTokensStopTheGenerator)
{
    mg_pattern p{};
    EXPECT_EXIT(mg_line(p, 0, ins_bass, 40, 0, 1, "H4"), testing::ExitedWithCode(1), "not a note");
    EXPECT_EXIT(mg_line(p, 0, ins_bass, 40, 0, 1, "A2:4"), testing::ExitedWithCode(1), "bad effect");
    EXPECT_EXIT(mg_chords("Amaj9", 16), testing::ExitedWithCode(1), "unknown chord");
    // The bass reaches no higher than B-4.
    EXPECT_EXIT(mg_line(p, 0, ins_bass, 40, 0, 1, "C5"), testing::ExitedWithCode(1), "outside the range");
}

} // namespace
