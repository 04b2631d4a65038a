// A sound card played by the test: the read end of a FIFO that stands in for /dev/dsp (through
// the dsp_fifo interposer), read at a card's pace or not at all.
#pragma once
#include <cstdint>
#include <string>

struct dsp_card {
    std::string dir;
    std::string path;       // the FIFO; MUSIC_DSP_FIFO names it while the card is open
    int fd = -1;            // its read end, non-blocking
    uint64_t played = 0;    // bytes read so far
    int64_t start_ms = 0;
};

// Milliseconds of a monotonic clock.
int64_t dsp_now_ms();
// The 8-bit card's buffer: two fragments of 2,048 bytes.
constexpr int dsp_card_capacity_8bit = 4096;
// Makes the FIFO in a fresh folder, opens its read end, makes its buffer hold capacity bytes
// (the card's two fragments; a FIFO holds 64 KiB otherwise) and sets MUSIC_DSP_FIFO; false on
// failure.
bool dsp_card_open(dsp_card &card, int capacity = dsp_card_capacity_8bit);
// Reads what a card taking bytes_per_second would have played since it was opened.
void dsp_card_play(dsp_card &card, uint32_t bytes_per_second);
// Closes the read end, removes the FIFO and its folder, unsets the variable.
void dsp_card_close(dsp_card &card);

// Answers the sound-device menu with one line on standard input, its output captured and
// dropped; music_select_device's result.
int32_t dsp_select_device(const char *answer);
// The set-up of a test that runs the music in its own process against the card: the interposer
// must be preloaded, SIGCHLD and SIGPIPE take their defaults, no driver is chosen yet, and the
// card is opened with the given capacity. A failed check fails the test.
void dsp_prepare_device_test(dsp_card &card, int capacity = dsp_card_capacity_8bit);
