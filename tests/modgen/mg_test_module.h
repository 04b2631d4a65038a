// Test helpers: the generated module read back field by field, and a model of the player's row clock.
#pragma once
#include <cstdint>
#include <vector>

// The built module, made once per test program.
const std::vector<uint8_t> &mgt_module();

constexpr int mgt_channels = 12;
constexpr int mgt_header = 1084;
constexpr int mgt_pattern_bytes = 64 * 12 * 4;

struct mgt_instrument {
    int length;         // bytes
    int finetune;       // low nibble as stored
    int volume;
    int loop_start;     // bytes
    int loop_length;    // bytes
    const int8_t *data;
};

struct mgt_cell {
    int period;
    int ins;
    int effect;
    int param;
};

int mgt_song_length(const std::vector<uint8_t> &m);
int mgt_restart(const std::vector<uint8_t> &m);
int mgt_order(const std::vector<uint8_t> &m, int i);
int mgt_pattern_count(const std::vector<uint8_t> &m);
// Instrument 1..31.
mgt_instrument mgt_ins(const std::vector<uint8_t> &m, int n);
mgt_cell mgt_cell_at(const std::vector<uint8_t> &m, int pattern, int row, int ch);

// The show's part limits: each part runs while the song position is at or below its limit.
constexpr int mgt_part_count = 21;
extern const int mgt_part_limit[mgt_part_count];
extern const char mgt_part_name[mgt_part_count];

// One tick of the player's clock as the show sees it.
struct mgt_tick {
    int position;       // order * 100 + row
    int row_tick;
    bool fire;          // the fire sync would fire on this tick
    bool beat;          // the beat sync would fire on this tick
};

// Plays the row sequencing (speed, tempo, pattern break, speed 0) and the channels' current
// instruments for `ticks` ticks from a fresh start; element k is the state after tick k + 1.
std::vector<mgt_tick> mgt_play(const std::vector<uint8_t> &m, int ticks);
