// The built-in module as the generator holds it before writing: samples, order list, pattern cells.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int mg_channels = 12;
constexpr int mg_rows = 64;
constexpr int mg_slots = 31;
constexpr int mg_pattern_count = 24;
constexpr int mg_order_slots = 128;
constexpr int mg_header_bytes = 1084;
constexpr int mg_pattern_bytes = mg_rows * mg_channels * 4;
constexpr int mg_max_sample_bytes = 65534;

// One instrument slot; an empty slot has no data.
struct mg_sample {
    std::string name;
    std::vector<int8_t> data;
    int finetune = 0;       // -8..7
    int volume = 0;         // 0..64
    int loop_start = 0;     // bytes, even
    int loop_length = 0;    // bytes, even; 0 = one-shot
};

// One note cell: note is an index into the row-0 period table (0..83), or mg_no_note.
struct mg_cell {
    int note;
    int ins;
    int effect;
    int param;
};
constexpr int mg_no_note = -1;
constexpr mg_cell mg_empty_cell = {mg_no_note, 0, 0, 0};

struct mg_pattern {
    mg_cell cell[mg_rows][mg_channels];
};

struct mg_song {
    std::string title;
    mg_sample sample[mg_slots];     // slot k holds instrument k + 1
    std::vector<int> orders;        // played entries; the rest of the list is 0
    int restart = 0;
    std::vector<mg_pattern> patterns;
};

// The player's period table row for a finetune (-8 to 7): 84 notes from C-0 and a repeat of
// the last.
const uint16_t *mg_period_row(int finetune);

// Serialises the song into the 31-instrument module layout with the "12CH" signature.
std::vector<uint8_t> mg_write_module(const mg_song &song);
