// Deterministic sound-building blocks: own transcendental functions, noise, oscillators, filters.
#include "tools/modgen/mg_dsp.h"

#include <algorithm>
#include <cmath>

// Range-reduced to [-pi/2, pi/2], then a Taylor series to x^17 (error far below 8-bit resolution).
double mg_sin(double x)
{
    double k = std::floor(x / mg_pi + 0.5);
    double r = x - k * mg_pi;
    double r2 = r * r;
    double term = r, sum = r;
    for (int n = 1; n <= 8; n++) {
        term *= -r2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return (int64_t(k) & 1) ? -sum : sum;
}

double mg_cos(double x)
{
    return mg_sin(x + mg_pi / 2);
}

// 2^x as 2^floor(x) times a series for the fraction.
double mg_exp2(double x)
{
    double i = std::floor(x);
    double f = (x - i) * 0.69314718055994530942;
    double term = 1, sum = 1;
    for (int n = 1; n <= 14; n++) {
        term *= f / n;
        sum += term;
    }
    return std::ldexp(sum, int(i));
}

double mg_midi_hz(double midi)
{
    return 440.0 * mg_exp2((midi - 69.0) / 12.0);
}

double mg_noise(mg_rng &r)
{
    r.state ^= r.state << 13;
    r.state ^= r.state >> 17;
    r.state ^= r.state << 5;
    return double(r.state) / 2147483648.0 - 1.0;
}

// Polynomial correction of a unit jump at phase 0, spread over one sample either side.
static double mg_blep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double mg_saw(double phase, double dphase)
{
    return 2.0 * phase - 1.0 - mg_blep(phase, dphase);
}

double mg_square(double phase, double dphase)
{
    double half = phase + 0.5 - std::floor(phase + 0.5);
    return (phase < 0.5 ? 1.0 : -1.0) + mg_blep(phase, dphase) - mg_blep(half, dphase);
}

mg_svf_out mg_svf_run(mg_svf &f, double in, double cutoff_hz, double q, double rate)
{
    double fc = cutoff_hz < rate / 6.0 ? cutoff_hz : rate / 6.0;
    double g = 2.0 * mg_sin(mg_pi * fc / rate);
    double damp = 1.0 / q;
    f.low += g * f.band;
    double high = in - f.low - damp * f.band;
    f.band += g * high;
    return {f.low, f.band, high};
}

double mg_onepole(double &state, double in, double cutoff_hz, double rate)
{
    double a = 1.0 - mg_exp2(-2.0 * mg_pi * cutoff_hz / rate * 1.4426950408889634);
    state += a * (in - state);
    return state;
}

double mg_decay(double t, double seconds)
{
    return mg_exp2(-9.965784284662087 * t / seconds);
}

std::vector<int8_t> mg_to_bytes(const mg_wave &w, int peak, int fade)
{
    double top = 0;
    for (double v : w.s)
        top = std::max(top, std::fabs(v));
    double scale = top > 0 ? peak / top : 0;
    size_t n = w.s.size() & ~size_t(1);
    std::vector<int8_t> out(n);
    for (size_t i = 0; i < n; i++) {
        double v = w.s[i] * scale;
        if (fade > 0 && i + size_t(fade) > n)
            v *= double(n - 1 - i) / fade;
        // Round half away from zero; the scale keeps every value within +-127.
        out[i] = int8_t(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
    }
    if (fade > 0 && n > 0)
        out[0] = 0;
    return out;
}
