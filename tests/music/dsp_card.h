// A sound card played by the test: the read end of a FIFO that stands in for /dev/dsp (through
// the dsp_fifo interposer), read at a card's pace or not at all.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct dsp_card {
    std::string dir;
    std::string path;       // the FIFO; MUSIC_DSP_FIFO names it while the card is open
    int fd = -1;            // its read end, non-blocking
    uint64_t played = 0;    // bytes read so far
    int64_t start_ms = 0;
};

// Milliseconds of a monotonic clock.
int64_t dsp_now_ms();
// Sleeps ms milliseconds although the music's signals cut every sleep short.
void dsp_sleep_ms(int64_t ms);
// What a FIFO holds: its buffer is a ring of 4,096-byte pages (64 KiB unless set), a write of
// at most a page goes whole into the last page or into a new one, and a page takes bytes again
// only once the reader has emptied it. So the 8-bit card's 4,096 bytes, the driver's two
// fragments, are one page: it holds at most 13 ticks of 310 bytes (4,030 bytes) and takes the
// next tick only once the card has played all of them, when it holds nothing. 8,192 bytes are
// two such pages (8,060 bytes), freed one at a time. The 16-bit card's 16,384 bytes are four
// pages of two 1,828-byte ticks (14,624 bytes), also freed a page at a time.
constexpr int dsp_card_capacity_8bit = 4096;
// Makes the FIFO in a fresh folder, opens its read end, sets its buffer to capacity bytes and
// sets MUSIC_DSP_FIFO; false on failure.
bool dsp_card_open(dsp_card &card, int capacity = dsp_card_capacity_8bit);
// Reads what a card taking bytes_per_second would have played since it was opened.
void dsp_card_play(dsp_card &card, uint32_t bytes_per_second);

// A card that plays at its own rate on a clock of its own: each step plays what its clock says
// is due since the last step, and what the FIFO lacks then is silence that it plays (an
// underrun: the clock does not wait for bytes). The clock starts at the first step that finds
// a byte (or stand_ms after it, a card that starts late), and one step advances it by at most dsp_card_step_max_ms: a reader descheduled for
// longer plays on late, as if the card had stood still, instead of counting an underrun that
// the program did not cause.
// A player that keeps a buffer of its own (own bytes) reads the FIFO into it whenever it has
// room, so it takes a whole buffer at once when it starts, and plays from it.
constexpr int64_t dsp_card_step_max_ms = 5;
struct dsp_card_clock {
    uint32_t rate;              // bytes a second it plays
    uint32_t own = 0;           // bytes of its own buffer; 0: it plays straight from the FIFO
    int64_t stand_ms = 0;       // its clock stands this long after its first byte
    int64_t last_ns = 0;        // the test's monotonic time at the last step; 0 before the start
    int64_t played_ns = 0;      // the card's own time since its start
    uint64_t played = 0;        // bytes played
    uint64_t silence = 0;       // bytes of silence played for lack of bytes
    uint64_t own_held = 0;      // bytes in its own buffer
    std::vector<uint8_t> *kept = nullptr;   // when set, gets every byte played (not with own)
};
// One step of the card's clock: reads what is due from the card's FIFO.
void dsp_card_step(dsp_card &card, dsp_card_clock &clock);
// Bytes that one longest step plays.
uint64_t dsp_card_step_bytes(const dsp_card_clock &clock);

// Closes the read end, removes the FIFO and its folder, unsets the variable.
void dsp_card_close(dsp_card &card);

// The machine's load for a failed check that real time decides: "load average L on N cores".
std::string dsp_machine_load();

// Answers the sound-device menu with one line on standard input, its output captured and
// dropped; music_select_device's result.
int32_t dsp_select_device(const char *answer);
// The set-up of a test that runs the music in its own process against the card: the interposer
// must be preloaded, SIGCHLD and SIGPIPE take their defaults, no driver is chosen yet, and the
// card is opened with the given capacity. A failed check fails the test.
void dsp_prepare_device_test(dsp_card &card, int capacity = dsp_card_capacity_8bit);
