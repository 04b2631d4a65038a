// The instrument table: which synthesiser fills each slot, at what tuning, length and volume.
#include "tools/modgen/mg_instruments.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Reference notes: C-3 (36) for low and warm sounds, C-4 (48) for most, A-4 (57) for the
// brightest cymbals. A sample is rendered at the rate its reference note plays it with the
// instrument's finetune, so the finetune -3 instruments come out in tune.
const mg_inst_def mg_inst_table[] = {
    // slot name          ft  vol ref midi  bytes  peak fade  synth
    {1, "bass",           -3, 46, 36, 36, 40000, 118, 400, mg_synth_bass},
    {3, "kick",           -3, 58, 48, 31, 12000, 122, 300, mg_synth_kick},
    {4, "snare",          -3, 44, 48, 54, 16000, 120, 400, mg_synth_snare},
    {5, "shaker",         -3, 24, 57, 60, 6000, 110, 200, mg_synth_shaker},
    {6, "closed hat",     -3, 26, 57, 60, 6000, 110, 200, mg_synth_hat},
    {7, "clap",           -3, 38, 48, 60, 14000, 118, 400, mg_synth_clap},
    {8, "open hat",       -3, 22, 57, 60, 24000, 110, 600, mg_synth_openhat},
    {9, "pad",             0, 40, 36, 60, 50082, 112, 0, mg_synth_pad},
    {10, "reese bass",     0, 44, 36, 36, 56000, 116, 600, mg_synth_reese},
    {11, "supersaw lead",  0, 34, 48, 72, 64000, 116, 800, mg_synth_supersaw},
    {12, "pluck",          0, 32, 48, 72, 16000, 116, 400, mg_synth_pluck},
    {13, "square lead",    0, 30, 48, 72, 60000, 112, 800, mg_synth_square},
    {14, "bell",           0, 32, 48, 72, 56000, 116, 800, mg_synth_bell},
    {15, "minor stab",     0, 34, 48, 72, 16000, 116, 400, mg_synth_stab},
    {17, "tom",            0, 42, 48, 45, 14000, 120, 400, mg_synth_tom},
    {19, "riser",          0, 34, 48, 60, 60614, 110, 200, mg_synth_riser},
    {20, "crash",          0, 32, 48, 60, 60000, 110, 800, mg_synth_crash},
    {21, "organ",          0, 28, 48, 72, 40000, 110, 800, mg_synth_organ},
    {22, "strings",        0, 32, 36, 60, 64000, 112, 800, mg_synth_strings},
    {23, "choir",          0, 32, 36, 60, 64000, 112, 800, mg_synth_choir},
    {24, "zap",            0, 26, 48, 72, 8000, 110, 300, mg_synth_zap},
    {25, "ride",           0, 20, 57, 60, 50000, 110, 800, mg_synth_ride},
    {26, "rim",            0, 30, 57, 92, 3000, 116, 100, mg_synth_rim},
    {27, "conga",          0, 36, 48, 57, 8000, 118, 300, mg_synth_conga},
    {28, "reverse cymbal", 0, 28, 48, 60, 30306, 110, 120, mg_synth_revcymbal},
    {29, "hey",            0, 30, 48, 64, 12000, 114, 300, mg_synth_hey},
    {30, "acid",           0, 38, 36, 36, 14000, 116, 300, mg_synth_acid},
    {31, "impact",         0, 42, 36, 36, 40000, 120, 600, mg_synth_impact},
};
// Taken from the array size, so it follows the table: 28 entries as shown.
const int mg_inst_count = int(sizeof mg_inst_table / sizeof mg_inst_table[0]);

// A search by slot number, since slots 2, 16 and 18 have no entry; any number not in the table
// prints an error and exits with status 1.
const mg_inst_def &mg_inst(int slot)
{
    for (const mg_inst_def &d : mg_inst_table)
        if (d.slot == slot)
            return d;
    std::fprintf(stderr, "modgen: instrument %d is an empty slot\n", slot);
    std::exit(1);
}

int mg_inst_note(int slot, int midi)
{
    const mg_inst_def &d = mg_inst(slot);
    // Shifts the reference note by the interval from the reference pitch: the supersaw maps MIDI
    // 72 to note 48, so MIDI 60 gives 36 and MIDI 84 gives 60, which is rejected.
    int note = d.ref_note + midi - d.ref_midi;
    if (note < 24 || note > 59) {
        std::fprintf(stderr, "modgen: pitch %d is outside the range of instrument %d\n", midi, slot);
        std::exit(1);
    }
    return note;
}

// Trailing silence is added to one-shot samples in table order, each up to the largest length.
static void mg_pad_to_total(mg_song &song, int total)
{
    // Rendered sizes are all even, because mg_to_bytes drops an odd last byte.
    long have = 0;
    for (const mg_sample &s : song.sample)
        have += long(s.data.size());
    long need = total - have;
    // A shortfall or an odd remainder is fatal; with an even need and even sizes, each addition
    // below is even too, so every sample keeps an even length.
    if (need < 0 || need % 2) {
        std::fprintf(stderr, "modgen: samples take %ld bytes, more than %d or odd\n", have, total);
        std::exit(1);
    }
    // Table order fills the slots by number, each one-shot sample taking silence up to 65534 bytes
    // before the next gets any; bass at 40000 bytes can take 25534. Looped samples are skipped.
    for (const mg_inst_def &d : mg_inst_table) {
        mg_sample &s = song.sample[d.slot - 1];
        if (s.loop_length || need == 0)
            continue;
        long add = std::min<long>(need, mg_max_sample_bytes - long(s.data.size()));
        s.data.resize(s.data.size() + size_t(add), 0);
        need -= add;
    }
    // Silence that fits in no one-shot sample is fatal.
    if (need) {
        std::fprintf(stderr, "modgen: %ld bytes of sample data do not fit\n", need);
        std::exit(1);
    }
}

void mg_build_instruments(mg_song &song, int total)
{
    for (const mg_inst_def &d : mg_inst_table) {
        mg_wave w;
        // The rate that this finetune's period at ref_note plays back, so the sample sounds at its
        // own pitch exactly on that note.
        w.rate = mg_clock / mg_period_row(d.finetune)[d.ref_note];
        // Synthesisers read the length from w.s, so it is sized before the call.
        w.s.assign(size_t(d.bytes), 0.0);
        // The kick's reference MIDI 31 comes to about 49 Hz.
        d.synth(w, mg_midi_hz(d.ref_midi));
        mg_sample &s = song.sample[d.slot - 1];
        s.name = d.name;
        s.data = mg_to_bytes(w, d.peak, d.fade);
        s.finetune = d.finetune;
        s.volume = d.volume;
        // The pad is recognised by its synth; its 50082 bytes equal loop start 27166 plus length
        // 22916, so the loop ends on the last byte, and the padding leaves looped samples alone.
        if (d.synth == mg_synth_pad) {
            s.loop_start = mg_pad_loop_start;
            s.loop_length = mg_pad_loop_length;
        }
    }
    // Padding comes last, as it needs every slot's final size.
    mg_pad_to_total(song, total);
}
