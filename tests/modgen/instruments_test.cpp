// The instruments play in tune: at a given note each pitched sample sounds the pitch the score means,
// finetune included.
#include "tests/modgen/mg_test_module.h"
#include "tools/modgen/mg_module.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Strength of one frequency (cycles per sample) over n samples, Hann-windowed.
double tone(const int8_t *s, int n, double cycles)
{
    const double pi = 3.14159265358979323846;
    double re = 0, im = 0;
    for (int i = 0; i < n; i++) {
        double w = 0.5 - 0.5 * std::cos(2 * pi * i / n);
        re += w * s[i] * std::cos(2 * pi * cycles * i);
        im += w * s[i] * std::sin(2 * pi * cycles * i);
    }
    return std::sqrt(re * re + im * im);
}

// Played at `note`, the instrument should sound `hz`: stronger there than a third of a
// semitone (the size of the finetune -3 correction) either side.
TEST(ModuleInstruments, PitchedInstrumentsPlayInTune)
{
    struct expect {
        int ins, note;      // instrument and tracker note index (36 = C-3)
        double hz;
        int from;           // first sample of the steady part measured
    };
    const expect table[] = {
        {1, 36, 65.406, 4000},      // bass at C-3: C2 (finetune -3)
        {13, 48, 523.25, 4000},     // square lead at C-4: C5
        {21, 48, 523.25, 4000},     // organ at C-4: C5
        {22, 36, 261.63, 8000},     // strings at C-3: C4
        {9, 36, 261.63, 27166},     // the pad at C-3: C4, measured in its loop
    };
    const std::vector<uint8_t> &m = mgt_module();
    for (const expect &e : table) {
        mgt_instrument s = mgt_ins(m, e.ins);
        int finetune = s.finetune >= 8 ? s.finetune - 16 : s.finetune;
        double rate = 3546836.0 / mg_period_row(finetune)[e.note];
        int n = 16384;
        ASSERT_LE(e.from + n, s.length) << "instrument " << e.ins;
        double at = tone(s.data + e.from, n, e.hz / rate);
        double off = std::pow(2.0, 1.0 / 36.0);
        EXPECT_GT(at, tone(s.data + e.from, n, e.hz * off / rate)) << "instrument " << e.ins;
        EXPECT_GT(at, tone(s.data + e.from, n, e.hz / off / rate)) << "instrument " << e.ins;
    }
}

} // namespace
