// Small tracker modules built in memory for the music tests, and a recording sound table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A module under construction: header, patterns and sample data kept apart until bytes().
struct test_module {
    int channels;
    std::vector<uint8_t> header;        // 1,084 bytes
    std::vector<uint8_t> patterns;      // 256 * channels bytes a pattern
    std::vector<std::vector<uint8_t>> samples;  // index 1..31
};

test_module tm_new(int channels, const char *signature, int pattern_count);
void tm_song(test_module &m, int length, int restart, const std::vector<int> &orders);
// A stored note: period 0 = none, instrument 0 = none.
void tm_note(test_module &m, int pattern, int row, int channel, int period, int instrument,
             int effect = 0, int param = 0);
void tm_effect(test_module &m, int pattern, int row, int channel, int effect, int param);
// Sample data of the given length in words: byte 0 is 0, then a ramp of the instrument number.
void tm_instrument(test_module &m, int index, int length_words, int finetune, int volume,
                   int loop_start_words = 0, int loop_length_words = 1);
std::vector<uint8_t> tm_bytes(const test_module &m);

// Stored period of note index i (finetune 0).
int tm_period(int index);

// Every channel operation the player sends, in order.
struct rec_call {
    char op;            // 'S' play_sample, 'P' period, 'O' offset, 'V' volume, 'N' panning
    int32_t channel;
    int64_t value;
};
struct rec_sample {
    int32_t index;
    const int8_t *data;
    uint32_t length, loop_start, loop_end;
    int32_t looped;
};
extern std::vector<rec_call> rec_calls;
extern std::vector<rec_sample> rec_samples;
extern int32_t rec_channel_count;
extern int32_t rec_master_volume;

// Points every slot of sd_ops at a recorder and clears the records.
void rec_install();
// The values of one operation on one channel, in order.
std::vector<int64_t> rec_values(char op, int32_t channel);
// Loads the bytes through music_load with the recorders installed; keeps the bytes alive.
int32_t rec_load(std::vector<uint8_t> &bytes);
// Runs n player ticks.
void rec_ticks(int n);
