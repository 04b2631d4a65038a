// Deterministic sound-building blocks for the instrument synthesisers: maths, noise, oscillators, filters.
#pragma once
#include <cstdint>
#include <vector>

constexpr double mg_pi = 3.14159265358979323846;
// The tracker's clock: a sample played at period p sounds at mg_clock / p samples a second.
constexpr double mg_clock = 3546836.0;

// Own sine, cosine and power of two, so the samples do not depend on the maths library's rounding.
double mg_sin(double x);
double mg_cos(double x);
double mg_exp2(double x);
// Frequency of a MIDI note number (69 = A 440 Hz).
double mg_midi_hz(double midi);

// Fixed-seed generator: xorshift32.
struct mg_rng {
    uint32_t state;
};
double mg_noise(mg_rng &r);    // -1..1

// Band-limited sawtooth and square by polynomial smoothing of the jumps; phase in cycles 0..1.
double mg_saw(double phase, double dphase);
double mg_square(double phase, double dphase);

// Chamberlin state-variable filter; cutoff kept below a sixth of the rate for stability.
struct mg_svf {
    double low = 0, band = 0;
};
struct mg_svf_out {
    double low, band, high;
};
mg_svf_out mg_svf_run(mg_svf &f, double in, double cutoff_hz, double q, double rate);

// One-pole low-pass.
double mg_onepole(double &state, double in, double cutoff_hz, double rate);

// Exponential decay to 1/1000 over `seconds`.
double mg_decay(double t, double seconds);

// A rendered sound: float samples at a known rate.
struct mg_wave {
    double rate;
    std::vector<double> s;
};

// Turns a sound into signed 8-bit data: scaled so its peak is `peak`, rounded, an even byte count.
// One-shot sounds also start at 0 and fade out over their last `fade` samples to end on 0.
std::vector<int8_t> mg_to_bytes(const mg_wave &w, int peak, int fade);
