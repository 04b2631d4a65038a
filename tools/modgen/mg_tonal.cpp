// Bass, lead and chord synthesisers: oscillators through filters and envelopes.
#include "tools/modgen/mg_instruments.h"

#include <algorithm>
#include <cmath>

// A bank of detuned sawtooth voices (detune in cents), averaged.
struct mg_saws {
    // Seven fixed starting phases, one per voice, so the voices do not start in step; mg_saws_run
    // uses only the first n slots, and seven is the most any caller asks for.
    double phase[7] = {0.13, 0.71, 0.37, 0.93, 0.52, 0.29, 0.84};
};

// Each voice advances by hz·2^(cents/1200)/rate per sample and wraps to [0, 1); for example −4
// cents at 100 Hz runs at about 99.77 Hz. mg_saw is given that step as well as the phase. Dividing
// by n keeps the sum near one voice's level; n must lie between 1 and 7.
static double mg_saws_run(mg_saws &b, const double *cents, int n, double hz, double rate)
{
    double sum = 0;
    for (int k = 0; k < n; k++) {
        double d = hz * mg_exp2(cents[k] / 1200.0) / rate;
        b.phase[k] += d;
        b.phase[k] -= std::floor(b.phase[k]);
        sum += mg_saw(b.phase[k], d);
    }
    return sum / n;
}

// Attack from 0, then hold at 1.
static double mg_attack(double t, double seconds)
{
    // A linear ramp: with seconds 0.003, t = 0.0015 gives 0.5. With seconds 0 it returns 1 from
    // the start.
    return t < seconds ? t / seconds : 1.0;
}

// Two saws 8 cents apart go through a filter whose cutoff is 180 Hz plus 1600 times a 0.35 s
// decay; a sine at the same pitch is mixed in at half level.
void mg_synth_bass(mg_wave &w, double hz)
{
    static const double cents[2] = {-4, 4};
    mg_saws b;
    mg_svf f;
    double sub = 0;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double s = mg_saws_run(b, cents, 2, hz, w.rate);
        // The sub sine keeps its own phase, apart from the saw bank, so the bank's slots stay free
        // for the two detuned voices.
        sub += hz / w.rate;
        sub -= std::floor(sub);
        double cut = 180.0 + 1600.0 * mg_decay(t, 0.35);
        double lo = mg_svf_run(f, s, cut, 1.6, w.rate).low;
        w.s[i] = (lo + 0.5 * mg_sin(2 * mg_pi * sub)) * mg_attack(t, 0.003) * mg_decay(t, 3.5);
    }
}

void mg_synth_reese(mg_wave &w, double hz)
{
    static const double cents[3] = {-14, 0, 13};
    mg_saws b;
    mg_svf f;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double s = mg_saws_run(b, cents, 3, hz, w.rate);
        // The cutoff is fixed at 520 Hz, with no sweep. The movement comes only from the three
        // voices at −14, 0 and +13 cents beating against each other.
        w.s[i] = mg_svf_run(f, s, 520, 0.9, w.rate).low * mg_attack(t, 0.01) * mg_decay(t, 6.0);
    }
}

void mg_synth_acid(mg_wave &w, double hz)
{
    mg_svf f;
    double phase = 0;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double d = hz / w.rate;
        phase += d;
        phase -= std::floor(phase);
        // With resonance 5.5 the filter rings near the cutoff as it falls from 220 plus 2200 times
        // a 0.22 s decay.
        double cut = 220.0 + 2200.0 * mg_decay(t, 0.22);
        mg_svf_out o = mg_svf_run(f, mg_saw(phase, d), cut, 5.5, w.rate);
        double x = 1.6 * o.low;
        // x/(1+|x|) limits the output to below 1 in size; a filter output of 1.0 becomes x = 1.6
        // and then about 0.615.
        w.s[i] = x / (1.0 + std::fabs(x)) * mg_attack(t, 0.002) * mg_decay(t, 0.9);
    }
}

void mg_synth_supersaw(mg_wave &w, double hz)
{
    static const double cents[7] = {-19, -11, -5, 0, 6, 12, 20};
    mg_saws b;
    mg_svf f;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double s = mg_saws_run(b, cents, 7, hz, w.rate) + 0.3 * mg_saws_run(b, cents, 1, hz * 2, w.rate);
        double cut = 2600.0 + 2200.0 * mg_decay(t, 0.5);
        // The middle factor is 1 while mg_decay(t, 0.4) is 1 and 0.65 when it is 0, so the note
        // settles to a sustain level below its onset.
        double env = mg_attack(t, 0.012) * (0.65 + 0.35 * mg_decay(t, 0.4)) * mg_decay(t, 9.0);
        w.s[i] = mg_svf_run(f, s, cut, 0.8, w.rate).low * env;
    }
}

void mg_synth_pluck(mg_wave &w, double hz)
{
    mg_svf f;
    // The square starts a quarter cycle in and runs 0.4 % sharp, so it drifts against the saw.
    double p1 = 0, p2 = 0.25;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double d = hz / w.rate;
        p1 += d;
        p1 -= std::floor(p1);
        p2 += d * 1.004;
        p2 -= std::floor(p2);
        double s = 0.6 * mg_saw(p1, d) + 0.4 * mg_square(p2, d * 1.004);
        double cut = 400.0 + 4200.0 * mg_decay(t, 0.18);
        w.s[i] = mg_svf_run(f, s, cut, 1.3, w.rate).low * mg_attack(t, 0.002) * mg_decay(t, 0.8);
    }
}

void mg_synth_square(mg_wave &w, double hz)
{
    mg_svf f;
    // The second oscillator runs at 2.003 times the pitch, an octave up and slightly off, at a
    // quarter of the level.
    double p1 = 0, p2 = 0.5;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double d = hz / w.rate;
        p1 += d;
        p1 -= std::floor(p1);
        p2 += d * 2.003;
        p2 -= std::floor(p2);
        double s = mg_square(p1, d) + 0.25 * mg_saw(p2, d * 2.003);
        double env = mg_attack(t, 0.006) * (0.7 + 0.3 * mg_decay(t, 0.3)) * mg_decay(t, 7.0);
        w.s[i] = mg_svf_run(f, s, 3000, 0.9, w.rate).low * env;
    }
}

// Two-operator FM: a modulator at 3.5 times the pitch whose depth fades.
void mg_synth_bell(mg_wave &w, double hz)
{
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        // The modulation depth in radians starts from 0.6 plus 2.6 times a 0.6 s decay. Phases
        // come straight from t, so no state is kept.
        double index = 0.6 + 2.6 * mg_decay(t, 0.6);
        double mod = index * mg_sin(2 * mg_pi * hz * 3.5 * t);
        double s = mg_sin(2 * mg_pi * hz * t + mod) + 0.25 * mg_sin(2 * mg_pi * hz * 2.0 * t);
        w.s[i] = s * mg_attack(t, 0.002) * mg_decay(t, 2.2);
    }
}

// A minor chord (root, minor third, fifth, octave) of detuned saws.
void mg_synth_stab(mg_wave &w, double hz)
{
    // Semitone steps: at 220 Hz the four tones are 220, about 261.6, about 329.6 and 440 Hz. Each
    // tone has its own bank in b[k] so their phases stay apart; the sum is not averaged, so it can
    // reach four times one tone.
    static const double steps[4] = {0, 3, 7, 12};
    static const double cents[2] = {-7, 7};
    mg_saws b[4];
    mg_svf f;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double s = 0;
        for (int k = 0; k < 4; k++)
            s += mg_saws_run(b[k], cents, 2, hz * mg_exp2(steps[k] / 12.0), w.rate);
        double cut = 700.0 + 4000.0 * mg_decay(t, 0.16);
        w.s[i] = mg_svf_run(f, s, cut, 1.2, w.rate).low * mg_attack(t, 0.003) * mg_decay(t, 0.7);
    }
}

void mg_synth_organ(mg_wave &w, double hz)
{
    static const double harm[5] = {1, 2, 3, 4, 6};
    static const double level[5] = {1.0, 0.7, 0.45, 0.3, 0.2};
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double s = 0;
        for (int k = 0; k < 5; k++)
            s += level[k] * mg_sin(2 * mg_pi * hz * harm[k] * t);
        w.s[i] = s * mg_attack(t, 0.008) * mg_decay(t, 5.0);
    }
}

void mg_synth_strings(mg_wave &w, double hz)
{
    static const double cents[6] = {-12, -7, -2, 3, 8, 13};
    mg_saws b;
    double lp1 = 0, lp2 = 0;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double s = mg_saws_run(b, cents, 6, hz, w.rate);
        double lo = mg_onepole(lp2, mg_onepole(lp1, s, 2400, w.rate), 2400, w.rate);
        // A raised-cosine swell: t = 0.225 s gives 0.5, and min keeps the factor at 1 after 0.45
        // s.
        double env = (0.5 - 0.5 * mg_cos(mg_pi * std::min(1.0, t / 0.45))) * mg_decay(t, 8.0);
        w.s[i] = lo * env;
    }
}

// A pulse train through three vowel formants.
static void mg_voice(mg_wave &w, double hz, const double *formant, double attack, double decay, uint32_t seed)
{
    mg_svf f[3];
    mg_rng rng = {seed};
    double phase = 0;
    static const double gain[3] = {1.0, 0.6, 0.3};
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        // Vibrato of ±0.4 % at 5.2 Hz, about ±0.88 Hz on a 220 Hz note; the noise adds breath and
        // the fixed seed makes each render identical.
        double vib = 1.0 + 0.004 * mg_sin(2 * mg_pi * 5.2 * t);
        double d = hz * vib / w.rate;
        phase += d;
        phase -= std::floor(phase);
        double src = mg_saw(phase, d) + 0.05 * mg_noise(rng);
        double s = 0;
        for (int k = 0; k < 3; k++)
            s += gain[k] * mg_svf_run(f[k], src, formant[k], 6.0, w.rate).band;
        double env = (0.5 - 0.5 * mg_cos(mg_pi * std::min(1.0, t / attack))) * mg_decay(t, decay);
        w.s[i] = s * env;
    }
}

void mg_synth_choir(mg_wave &w, double hz)
{
    static const double ah[3] = {750, 1150, 2700};
    // A slow 0.35 s swell and a long decay for held choir notes, where mg_synth_hey uses a 12 ms
    // attack and a short decay.
    mg_voice(w, hz, ah, 0.35, 7.0, 0x6161616u);
}

void mg_synth_hey(mg_wave &w, double hz)
{
    static const double eh[3] = {560, 1800, 2500};
    mg_voice(w, hz, eh, 0.012, 0.35, 0x7272727u);
}
