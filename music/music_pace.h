// The sound process's pacing: how long it waits before it asks the demo for the next tick. It
// decides from the time, what it wrote, what the device answered, what the driver was granted,
// how long a write took and whether the device is gone, and makes no call of its own, so the
// same decisions run in the sound process and, against modelled devices on a clock of their
// own, in the tests (music_sound_loop.h runs them).
#pragma once
#include <cstdint>

// How much sound the device may hold before the sound process waits with its next request: a
// device that takes bytes faster than it plays them cannot race the show ahead of what is heard.
constexpr int64_t music_lead_limit_ns = 1000000000 / 3;
// A card's claims are judged against one taken at least this long ago.
constexpr int64_t music_pace_window_ns = 1000000000;
// The longest single sleep of the wait: a device whose other end goes meanwhile is seen soon.
constexpr int64_t music_pace_sleep_most_ns = 100000000;

// What a device held at a moment: at t_ns, after written bytes in all, it held held bytes.
struct music_pace_point {
    int64_t t_ns;
    uint64_t written;
    int64_t held;
};

// What the driver was granted, as SNDCTL_DSP_GETOSPACE reports it: the fragment's bytes and
// how many fragments the device's buffer holds; 0 when the device does not say.
struct music_pace_grant {
    int64_t fragment;
    int64_t fragments;
};

struct music_pace {
    uint64_t rate;          // bytes a second the device plays at the asked rate; 0 = not paced
    bool fifo;              // a pipe or FIFO: its answer is the kernel's count of what it holds
    // How far a card's answer may stray from what it holds, either way: a layer that gathers
    // writes into whole periods and leaves them out of its answer, a card that counts what it
    // played in steps. The granted fragment within an eighth and half a second of sound; an
    // eighth when the device does not say.
    int64_t period;
    int64_t buffer;         // the granted fragments' bytes; 0 when the device does not say

    bool started;           // the first write has been made
    uint64_t written;       // bytes written in all
    uint32_t last_write;    // bytes of the last write
    int64_t last_answer;    // the device's last answer; -1 before it gave one
    // What the device was taken to hold when the last request went out, and when the next
    // request goes out at the latest: by the time a clock at half the asked rate would have
    // played that and the tick since, whatever the device answers.
    int64_t taken;
    int64_t deadline_ns;

    // The count: a clock at the asked rate from the last claim taken, the first write, a write
    // that found the device full, or the moment it would have run dry.
    music_pace_point count;
    // The floor: a clock at the asked rate from the first write, moved by no answer, and
    // started anew where it would have run dry or at a write that found the device full. A
    // card is taken to hold no less than the floor less a period and less drift: how much
    // further its clock was seen to play than the asked rate, by its trusted claims falling
    // while it was given nothing (a tenth of the asked rate at most).
    music_pace_point floor;
    int64_t drift;

    // A card's answer, less its latency (offset), is what it claims to hold. A claim is taken
    // while it is a clock's: against the last claim taken (recent) and one at least a window
    // older (window, which pending becomes once a window old), the card holds no more than it
    // held and was given since and has played no faster than a clock a tenth fast, a period
    // either way; a card that counts in steps may have played since its claim last fell, and
    // may stray by its largest step from the window. A claim that is not is passed over and the
    // card is no longer trusted; the trust comes back with a claim that fits and an answer that
    // moved.
    bool trusted;
    int64_t trusted_ns;     // when the trust was last given
    int64_t offset;
    music_pace_point recent, pending, window;
    int64_t fell_ns;        // when a trusted claim last fell: the card was seen to play
    int64_t step;           // the most its answer fell between two asks

    // A pipe or FIFO whose reader has taken more, since it last had taken no more than real
    // time (reader), than any clock plays and a player's own buffer holds: a reader without a
    // clock. Final; the count holds it from then on.
    bool refused;
    music_pace_point reader;
};

// Bytes that rate bytes a second play in ns nanoseconds (rounded down), and the nanoseconds
// that bytes take (rounded up); neither product overflows for a program stopped for years.
int64_t music_pace_bytes_in(uint64_t rate, int64_t ns);
int64_t music_pace_ns_for(uint64_t rate, int64_t bytes);

music_pace music_pace_new(uint64_t rate, bool fifo, music_pace_grant grant);
// Whether the wait asks the device what it holds; the answer is then passed to the wait.
bool music_pace_asks(const music_pace &pace);
// How long to sleep before the next ask; 0 to ask the demo for the next tick now. answer is
// what the device says it holds (-1: none); gone, that its other end is gone, which only a
// write can tell the reason of, so the wait ends at once.
int64_t music_pace_wait_ns(music_pace &pace, int64_t now_ns, int64_t answer, bool gone);
// A write of length bytes began at began_ns and ended at now_ns.
void music_pace_wrote(music_pace &pace, int64_t began_ns, int64_t now_ns, uint32_t length);
