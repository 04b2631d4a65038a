// The player's constant tables: signatures, waveforms and default panning.
#include "music/pt.h"

const char pt_signatures[][5] = {
    "2CHN", "4CHN", "M.K.", "M!K!", "FLT4", "FLT8", "OCTA", "6CHN", "8CHN", "10CH", "12CH",
    "14CH", "16CH", "18CH", "20CH", "22CH", "24CH", "26CH", "28CH", "30CH", "32CH", "STOP",
};
const uint16_t pt_signature_channels[] = {
    2, 4, 4, 4, 4, 8, 8, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 0,
};
static_assert(sizeof pt_signatures / sizeof pt_signatures[0] ==
              sizeof pt_signature_channels / sizeof pt_signature_channels[0]);

const int16_t pt_sine_table[64] = {
    0, 24, 49, 74, 97, 120, 141, 161, 180, 197, 212, 224, 235, 244, 250, 253,
    255, 253, 250, 244, 235, 224, 212, 197, 180, 161, 141, 120, 97, 74, 49, 24,
    0, -24, -49, -74, -97, -120, -141, -161, -180, -197, -212, -224, -235, -244, -250, -253,
    -255, -253, -250, -244, -235, -224, -212, -197, -180, -161, -141, -120, -97, -74, -49, -24,
};

const int16_t pt_square_table[64] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    -256, -256, -256, -256, -256, -256, -256, -256, -256, -256, -256, -256, -256, -256, -256, -256,
};

// Filled by pt_reset.
int16_t pt_ramp_table[64];
int16_t pt_random_table[64];

// Selected by E4x and E7x with x & 3: 0 sine, 1 ramp, 2 square, 3 random.
const int16_t *const pt_wave_tables[4] = {
    pt_sine_table, pt_ramp_table, pt_square_table, pt_random_table,
};

// Panning of a new instrument is the entry times 16. E8x writes here for the rest of the run.
uint8_t pt_default_pan[pt_max_channels] = {
    7, 9, 9, 7, 7, 9, 9, 7, 7, 9, 9, 7, 7, 9, 9, 7,
    7, 9, 9, 7, 7, 9, 9, 7, 7, 9, 9, 7, 7, 9, 9, 7,
};
