// A composed 12-channel module for the rendering benchmarks.
#pragma once
#include <cstdint>
#include <vector>

// About a minute of music: 8 patterns at speed 8 and tempo 175, notes on all twelve channels,
// eight instruments (four looped), with slides, vibrato, arpeggio and volume slides.
std::vector<uint8_t> bench_module();
