// Drum and effect synthesisers: noise and pitch envelopes.
#include "tools/modgen/mg_instruments.h"

#include <algorithm>
#include <cmath>

// Soft saturation that keeps |x| <= 1 for |x| <= 1.5.
static double mg_shape(double x)
{
    if (x > 1.5)
        x = 1.5;
    if (x < -1.5)
        x = -1.5;
    return x - x * x * x * (4.0 / 27.0);
}

// Six square waves at inharmonic ratios: the metallic body of hats and cymbals.
static double mg_metal(double t, double base)
{
    static const double ratio[6] = {1.0, 1.483, 1.932, 2.546, 2.630, 3.897};
    double sum = 0;
    for (double r : ratio) {
        double ph = t * base * r;
        sum += (ph - std::floor(ph)) < 0.5 ? 1.0 : -1.0;
    }
    return sum / 6.0;
}

// A sine whose pitch falls from hz * (1 + sweep) to hz with time constant `fall` seconds.
static double mg_drop_sine(double &phase, double t, double hz, double sweep, double fall, double rate)
{
    double f = hz * (1.0 + sweep * mg_exp2(-1.4427 * t / fall));
    phase += f / rate;
    phase -= std::floor(phase);
    return mg_sin(2.0 * mg_pi * phase);
}

// A pitched body falling onto its note, with a low noise burst on top: kick, toms and the impact.
struct mg_thump_shape {
    double sweep, fall, body_decay;     // pitch starts at hz * (1 + sweep), time constant fall (s)
    double body_gain;
    double noise_cut, noise_decay, noise_gain;
    double attack;                      // seconds of fade-in against a click at the start
    uint32_t seed;
};

static void mg_thump(mg_wave &w, double hz, const mg_thump_shape &k)
{
    mg_rng rng = {k.seed};
    double phase = 0, lp = 0;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double body = mg_drop_sine(phase, t, hz, k.sweep, k.fall, w.rate) * mg_decay(t, k.body_decay);
        double n = mg_onepole(lp, mg_noise(rng), k.noise_cut, w.rate) * mg_decay(t, k.noise_decay);
        w.s[i] = mg_shape(k.body_gain * body + k.noise_gain * n) * std::min(1.0, t / k.attack);
    }
}

void mg_synth_kick(mg_wave &w, double hz)
{
    mg_thump(w, hz, {3.2, 0.028, 0.55, 1.3, 3000, 0.012, 0.8, 0.0005, 0x1234567u});
}

void mg_synth_tom(mg_wave &w, double hz)
{
    mg_thump(w, hz, {0.7, 0.06, 0.6, 1.0, 2500, 0.03, 0.5, 0.0005, 0x2468024u});
}

// The hit that opens a section: a long falling sub with a low rumble.
void mg_synth_impact(mg_wave &w, double hz)
{
    mg_thump(w, hz, {2.0, 0.25, 2.2, 1.0, 900, 0.5, 1.5, 1.0 / 1500, 0x5101520u});
}

void mg_synth_snare(mg_wave &w, double hz)
{
    mg_rng rng = {0x2345671u};
    double p1 = 0, p2 = 0;
    mg_svf f;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double tone = 0.6 * mg_drop_sine(p1, t, hz, 0.5, 0.01, w.rate) + 0.35 * mg_drop_sine(p2, t, hz * 1.77, 0.3, 0.01, w.rate);
        mg_svf_out n = mg_svf_run(f, mg_noise(rng), 3200, 0.8, w.rate);
        double noise = (n.band + 0.6 * n.high) * mg_decay(t, 0.28);
        w.s[i] = mg_shape(tone * mg_decay(t, 0.12) + 0.9 * noise) * std::min(1.0, t * 3000.0);
    }
}

// Hats and shaker: high-passed noise over the metal, with the given decay.
static void mg_hat_like(mg_wave &w, uint32_t seed, double metal, double cut, double decay, double attack)
{
    mg_rng rng = {seed};
    mg_svf f;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double in = mg_noise(rng) + metal * mg_metal(t, 410.0);
        double env = mg_decay(t, decay) * std::min(1.0, t / attack);
        w.s[i] = mg_svf_run(f, in, cut, 0.9, w.rate).high * env;
    }
}

void mg_synth_hat(mg_wave &w, double)
{
    mg_hat_like(w, 0x3456712u, 0.7, 7000, 0.09, 0.0005);
}

void mg_synth_openhat(mg_wave &w, double)
{
    mg_hat_like(w, 0x4567123u, 0.7, 6500, 0.55, 0.001);
}

void mg_synth_shaker(mg_wave &w, double)
{
    mg_hat_like(w, 0x5671234u, 0.0, 5200, 0.07, 0.012);
}

void mg_synth_crash(mg_wave &w, double)
{
    mg_hat_like(w, 0x6712345u, 0.5, 3800, 2.6, 0.002);
}

void mg_synth_ride(mg_wave &w, double)
{
    mg_rng rng = {0x7123456u};
    mg_svf f;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double ping = mg_metal(t, 620.0) * mg_decay(t, 0.9);
        double wash = mg_noise(rng) * 0.5 * mg_decay(t, 1.4);
        w.s[i] = mg_svf_run(f, ping + wash, 5000, 1.2, w.rate).high * std::min(1.0, t * 3000.0);
    }
}

void mg_synth_clap(mg_wave &w, double)
{
    mg_rng rng = {0x1357913u};
    mg_svf f;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        // Three quick bursts, then the room tail.
        double env = 0;
        for (int k = 0; k < 3; k++) {
            double tk = t - 0.011 * k;
            if (tk >= 0)
                env = std::max(env, mg_decay(tk, 0.03));
        }
        double tail = t >= 0.022 ? 0.7 * mg_decay(t - 0.022, 0.32) : 0;
        w.s[i] = mg_svf_run(f, mg_noise(rng), 1300, 2.0, w.rate).band * std::max(env, tail);
    }
}

void mg_synth_rim(mg_wave &w, double hz)
{
    mg_rng rng = {0x3691215u};
    double phase = 0;
    mg_svf f;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double tone = mg_drop_sine(phase, t, hz, 0.2, 0.005, w.rate);
        double n = mg_svf_run(f, mg_noise(rng), 2500, 1.5, w.rate).band;
        w.s[i] = (tone + 0.6 * n) * mg_decay(t, 0.05) * std::min(1.0, t * 4000.0);
    }
}

void mg_synth_conga(mg_wave &w, double hz)
{
    double phase = 0;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double s = mg_drop_sine(phase, t, hz, 0.25, 0.015, w.rate);
        w.s[i] = mg_shape(1.2 * s) * mg_decay(t, 0.35) * std::min(1.0, t * 3000.0);
    }
}

// A crash played backwards: it swells into the downbeat that follows it.
void mg_synth_revcymbal(mg_wave &w, double hz)
{
    mg_synth_crash(w, hz);
    size_t n = w.s.size();
    for (size_t i = 0; i < n / 2; i++)
        std::swap(w.s[i], w.s[n - 1 - i]);
}

// Noise through a band-pass that climbs four octaves, growing louder.
void mg_synth_riser(mg_wave &w, double)
{
    mg_rng rng = {0x4812162u};
    mg_svf f;
    double len = w.s.size() / w.rate;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double x = t / len;
        double cut = 350.0 * mg_exp2(4.2 * x);
        double band = mg_svf_run(f, mg_noise(rng), cut, 3.0, w.rate).band;
        w.s[i] = band * (0.1 + 0.9 * x * x);
    }
}

void mg_synth_zap(mg_wave &w, double hz)
{
    double phase = 0;
    for (size_t i = 0; i < w.s.size(); i++) {
        double t = i / w.rate;
        double s = mg_drop_sine(phase, t, hz * 0.15, 12.0, 0.04, w.rate);
        w.s[i] = s * mg_decay(t, 0.3) * std::min(1.0, t * 3000.0);
    }
}
