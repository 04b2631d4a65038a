// The module's instruments: slot numbers, tuning and the synthesiser that renders each one.
#pragma once
#include "tools/modgen/mg_dsp.h"
#include "tools/modgen/mg_module.h"

// Instrument numbers as the patterns use them. Slots 2, 16 and 18 stay empty.
// The show watches 3 (kick), 4 (snare) and 5 (shaker).
enum mg_ins {
    ins_bass = 1, ins_kick = 3, ins_snare = 4, ins_shaker = 5, ins_hat = 6, ins_clap = 7,
    ins_openhat = 8, ins_pad = 9, ins_reese = 10, ins_supersaw = 11, ins_pluck = 12,
    ins_square = 13, ins_bell = 14, ins_stab = 15, ins_tom = 17, ins_riser = 19, ins_crash = 20,
    ins_organ = 21, ins_strings = 22, ins_choir = 23, ins_zap = 24, ins_ride = 25, ins_rim = 26,
    ins_conga = 27, ins_revcymbal = 28, ins_hey = 29, ins_acid = 30, ins_impact = 31,
};

// Renders a sound into w.s (already sized) at w.rate; hz is the pitch it has at its reference note.
using mg_synth_fn = void (*)(mg_wave &w, double hz);

struct mg_inst_def {
    int slot;
    const char *name;
    int finetune;
    int volume;
    int ref_note;   // tracker note index at which the sample sounds at its own pitch
    int ref_midi;   // the pitch it sounds at that note (MIDI number)
    int bytes;      // length before the filler padding
    int peak;       // largest sample value
    int fade;       // samples of closing fade; 0 for the looped pad
    mg_synth_fn synth;
};

extern const mg_inst_def mg_inst_table[];
extern const int mg_inst_count;

// The definition for an instrument number; exits on an empty slot.
const mg_inst_def &mg_inst(int slot);

// The tracker note that plays a MIDI pitch on an instrument; exits when it leaves notes 24 to 59.
int mg_inst_note(int slot, int midi);

// The looped pad's fixed loop, in bytes.
constexpr int mg_pad_loop_start = 27166;
constexpr int mg_pad_loop_length = 22916;

// Renders every instrument into the song's slots and pads the one-shot samples with silence
// so that the sample data comes to `total` bytes.
void mg_build_instruments(mg_song &song, int total);

// Synthesisers, by family.
void mg_synth_kick(mg_wave &w, double hz);
void mg_synth_snare(mg_wave &w, double hz);
void mg_synth_shaker(mg_wave &w, double hz);
void mg_synth_hat(mg_wave &w, double hz);
void mg_synth_openhat(mg_wave &w, double hz);
void mg_synth_clap(mg_wave &w, double hz);
void mg_synth_crash(mg_wave &w, double hz);
void mg_synth_ride(mg_wave &w, double hz);
void mg_synth_tom(mg_wave &w, double hz);
void mg_synth_rim(mg_wave &w, double hz);
void mg_synth_conga(mg_wave &w, double hz);
void mg_synth_revcymbal(mg_wave &w, double hz);
void mg_synth_riser(mg_wave &w, double hz);
void mg_synth_impact(mg_wave &w, double hz);
void mg_synth_zap(mg_wave &w, double hz);
void mg_synth_bass(mg_wave &w, double hz);
void mg_synth_reese(mg_wave &w, double hz);
void mg_synth_acid(mg_wave &w, double hz);
void mg_synth_supersaw(mg_wave &w, double hz);
void mg_synth_pluck(mg_wave &w, double hz);
void mg_synth_square(mg_wave &w, double hz);
void mg_synth_bell(mg_wave &w, double hz);
void mg_synth_stab(mg_wave &w, double hz);
void mg_synth_organ(mg_wave &w, double hz);
void mg_synth_strings(mg_wave &w, double hz);
void mg_synth_choir(mg_wave &w, double hz);
void mg_synth_hey(mg_wave &w, double hz);
void mg_synth_pad(mg_wave &w, double hz);
