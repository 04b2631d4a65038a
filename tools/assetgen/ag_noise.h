// Deterministic pseudo-random numbers and value noise for the generators.
#pragma once
#include <cstdint>

struct ag_rng {
    uint64_t s;
};

uint32_t ag_rand(ag_rng &r);
float ag_randf(ag_rng &r); // 0 <= x < 1

// Smooth value noise in 0..1 on a lattice of unit cells; seed picks the lattice.
float ag_noise(float x, float y, uint32_t seed);
// Sum of octaves, each twice as fine and half as strong; 0..1.
float ag_fbm(float x, float y, int octaves, uint32_t seed);
