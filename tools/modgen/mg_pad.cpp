// The looped pad: detuned voices whose every frequency repeats exactly over the loop.
#include "tools/modgen/mg_instruments.h"

#include <cmath>

// Phase of a voice that makes m whole cycles per loop: exact integer arithmetic, so sample
// i + loop length equals sample i and the loop has no seam.
static double mg_loop_phase(int64_t m, size_t i)
{
    return double((m * int64_t(i)) % mg_pad_loop_length) / mg_pad_loop_length;
}

void mg_synth_pad(mg_wave &w, double hz)
{
    // Cycles per loop of the centre voice, kept even so the sub-octave also repeats.
    int64_t m0 = int64_t(std::floor(hz * mg_pad_loop_length / w.rate / 2.0 + 0.5)) * 2;
    static const int spread[5] = {-3, -1, 0, 2, 4};
    double lp1 = 0, lp2 = 0;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double s = 0;
        for (int k : spread) {
            int64_t m = m0 + k;
            s += mg_saw(mg_loop_phase(m, i), double(m) / mg_pad_loop_length);
            int64_t m2 = 2 * m0 - k;
            s += 0.35 * mg_saw(mg_loop_phase(m2, i), double(m2) / mg_pad_loop_length);
        }
        s = s / 5.0 + 0.2 * mg_sin(2 * mg_pi * mg_loop_phase(m0 / 2, i));
        // The filter breathes once per loop.
        double cut = 1300.0 + 500.0 * mg_sin(2 * mg_pi * mg_loop_phase(1, i));
        double lo = mg_onepole(lp2, mg_onepole(lp1, s, cut, w.rate), cut, w.rate);
        double env = t < 0.4 ? 0.5 - 0.5 * mg_cos(mg_pi * t / 0.4) : 1.0;
        w.s[i] = lo * env;
    }
}
