// Module player: the loaded module, the song and channel state, the tables, load and tick.
#pragma once
#include <atomic>
#include <cstdint>

// A stored note after conversion, written over the 4 stored bytes.
struct pt_note {
    uint8_t instrument;     // 0 = none
    uint8_t note;           // index 0..83 into a period-table row, pt_no_note = none
    uint8_t effect;         // 0..15
    uint8_t param;
};
static_assert(sizeof(pt_note) == 4);

constexpr int pt_instruments = 32;       // indices 1..31 are used
constexpr int pt_max_channels = 32;
constexpr int pt_rows = 64;
constexpr int pt_order_slots = 128;
constexpr int pt_no_note = 84;
constexpr int pt_period_row = 85;        // 84 notes and a repeat of the last
constexpr int32_t pt_period_lowest = 27;   // the table's smallest period
constexpr int32_t pt_period_highest = 3628; // and its largest
constexpr uint32_t pt_header_size = 1084;

// Loader: the module as read, in place.
extern uint8_t *pt_module_bytes;
extern uint32_t pt_read_cursor;
extern uint16_t pt_sample_length[pt_instruments];
extern uint8_t pt_sample_finetune[pt_instruments];
extern uint16_t pt_sample_volume[pt_instruments];
extern uint16_t pt_sample_loop_start[pt_instruments];
extern uint16_t pt_sample_loop_length[pt_instruments];
extern uint8_t pt_song_length;
extern int32_t pt_restart;
extern uint8_t pt_orders[pt_order_slots];
extern char pt_signature[5];
extern uint16_t pt_channel_count;
extern uint8_t pt_highest_pattern;
// One slot for every value an order byte can hold, so no order entry indexes past it.
extern pt_note *pt_patterns[256];
extern const char *pt_error_text;

extern const char pt_text_unknown_type[];
extern const char pt_text_too_short[];

// The signature table, searched in order; its "STOP" entry ends the search.
extern const char pt_signatures[][5];
extern const uint16_t pt_signature_channels[];

extern const uint16_t pt_period_table[16][pt_period_row];

int32_t pt_takemod(uint8_t *module, uint32_t size);
uint16_t pt_read_word();
uint8_t pt_read_byte();
void pt_skip(uint32_t n);
void pt_convert_pattern(uint8_t *pattern);

// Song state. Order index and row are read outside the player's signal handler, so they
// are lock-free atomic words; everything else belongs to the handler alone.
extern int32_t pt_speed;
extern int32_t pt_tempo;
extern int32_t pt_row_tick;
extern std::atomic<int32_t> pt_row;
extern std::atomic<int32_t> pt_order_index;
extern int32_t pt_break_row;
extern int32_t pt_current_pattern;
extern const pt_note *pt_row_notes;
extern const int16_t *pt_vibrato_wave;
extern const int16_t *pt_tremolo_wave;
static_assert(std::atomic<int32_t>::is_always_lock_free);

// Channel state.
extern int32_t pt_channel_instrument[pt_max_channels];
extern int32_t pt_channel_volume[pt_max_channels];
extern int32_t pt_channel_panning[pt_max_channels];
extern int32_t pt_channel_finetune[pt_max_channels];
extern int32_t pt_channel_note[pt_max_channels];
extern int32_t pt_channel_period[pt_max_channels];
extern int32_t pt_channel_note_period[pt_max_channels];
extern int32_t pt_channel_porta_speed[pt_max_channels];
extern int32_t pt_channel_glissando[pt_max_channels];
extern int32_t pt_channel_vibrato_pos[pt_max_channels];
extern int32_t pt_channel_vibrato_speed[pt_max_channels];
extern int32_t pt_channel_vibrato_depth[pt_max_channels];
extern int32_t pt_channel_tremolo_pos[pt_max_channels];
extern int32_t pt_channel_tremolo_speed[pt_max_channels];
extern int32_t pt_channel_tremolo_depth[pt_max_channels];
extern int32_t pt_channel_loop_row[pt_max_channels];
extern int32_t pt_channel_loop_count[pt_max_channels];
extern int32_t pt_channel_delay[pt_max_channels];

// Waveforms of 64 entries, in the order E4x/E7x select them.
extern const int16_t pt_sine_table[64];
extern const int16_t pt_square_table[64];
extern int16_t pt_ramp_table[64];
extern int16_t pt_random_table[64];
extern const int16_t *const pt_wave_tables[4];
extern uint8_t pt_default_pan[pt_max_channels];

void pt_reset();
void pt_tick();

// Period table entry f * 85 + i of the table taken as one flat array.
int32_t pt_period(int32_t finetune, int32_t index);
