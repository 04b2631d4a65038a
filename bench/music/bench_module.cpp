// Composes the benchmark module from the test module builder.
#include "bench/music/bench_module.h"

#include <cmath>

#include "tests/music/test_module.h"

// Instrument i: a few thousand bytes of a decaying tone, or a looped tone for even i.
static void bench_instrument(test_module &m, int i)
{
    // Sample length grows with i, from 2,700 for instrument 1 to 7,600 for 8. Even instruments
    // pass words / 2 as the last two arguments, odd ones pass 0 and 1.
    int words = 2000 + 700 * i;
    bool looped = i % 2 == 0;
    tm_instrument(m, i, words, 0, 48 + i, looped ? words / 2 : 0, looped ? words / 2 : 1);
    std::vector<uint8_t> &data = m.samples[i];
    // k starts at 1, so byte 0 keeps whatever tm_instrument put there.
    for (size_t k = 1; k < data.size(); k++) {
        double t = (double)k / (double)data.size();
        // Two sines of amplitude 90 and 30 stay within ±120, inside the int8_t range. Unlooped
        // samples fade linearly towards zero by the end.
        double v = std::sin((double)k * 0.05 * i) * 90.0 + std::sin((double)k * 0.013) * 30.0;
        if (!looped)
            v *= 1.0 - t;
        data[k] = (uint8_t)(int8_t)std::lround(v);
    }
}

std::vector<uint8_t> bench_module()
{
    const int patterns = 8;
    // Twelve channels and eight patterns, played once each in order 0 to 7.
    test_module m = tm_new(12, "12CH", patterns);
    std::vector<int> orders;
    for (int p = 0; p < patterns; p++)
        orders.push_back(p);
    tm_song(m, patterns, 0, orders);
    for (int i = 1; i <= 8; i++)
        bench_instrument(m, i);
    const int effects[][2] = {{0, 0}, {0xA, 0x02}, {4, 0x34}, {0, 0x37}, {1, 0x02}, {3, 0x08},
                              {0xA, 0x20}, {6, 0x01}};
    for (int p = 0; p < patterns; p++)
        for (int row = 0; row < 64; row++)
            for (int ch = 0; ch < 12; ch++) {
                // A fixed mix of pattern, row and channel. On cells where row + ch is even it
                // picks a note from 24 to 59, an instrument from 1 to 8 and one of the eight
                // effects. The other cells carry only effect A with 0x01.
                int seed = p * 977 + row * 131 + ch * 17;
                if ((row + ch) % 2 == 0) {
                    int note = 24 + (seed % 36);
                    const int *e = effects[seed % 8];
                    tm_note(m, p, row, ch, tm_period(note), 1 + seed % 8, e[0], e[1]);
                } else {
                    tm_effect(m, p, row, ch, 0xA, 0x01);
                }
            }
    // Effect F with 8, then with 0xAF (175), gives the speed and tempo the header names.
    tm_effect(m, 0, 0, 11, 0xF, 8);
    tm_effect(m, 0, 1, 11, 0xF, 0xAF);
    return tm_bytes(m);
}
