// The sound process's pacing: how long it waits before it asks the demo for the next tick. It
// decides from the time, what it wrote, what the device answered and whether the device was
// full or gone, and makes no call of its own, so the same decisions run in the sound process
// and, against modelled devices on a clock of their own, in the tests.
#pragma once
#include <cstdint>

// How much sound the device may hold before the sound process waits with its next request: a
// device that takes bytes faster than it plays them cannot race the show ahead of what is heard.
constexpr int64_t music_lead_limit_ns = 1000000000 / 3;
// A card's answers are judged against those of at least this long ago.
constexpr int64_t music_pace_window_ns = 1000000000;
// The longest single sleep of the wait: a device whose other end goes meanwhile is seen soon.
constexpr int64_t music_pace_sleep_most_ns = 100000000;

// What a device held at a moment: at t_ns, after written bytes in all, it held held bytes.
struct music_pace_point {
    int64_t t_ns;
    uint64_t written;
    int64_t held;
};

struct music_pace {
    uint64_t rate;          // bytes a second the device plays; 0 = not paced
    bool fifo;              // a pipe or FIFO: its answer is the kernel's count of what it holds
    bool started;           // the first write has been made
    int64_t first_ns;       // when the first write ended
    uint64_t written;       // bytes written in all
    uint32_t last_write;    // length of the last write
    // A pipe or FIFO whose reader has taken more since the first write than any clock plays,
    // and than a player's own buffer holds: a reader without a clock. Final; the count holds it.
    bool refused;
    // A card's answers are taken while they are those of a clock: one that holds no more than
    // it held and was given since, and has played no faster than a clock can. An answer that
    // is not so is passed over and the device is no longer trusted; an answer that is so and
    // differs from the one before (the device counts what it is given and what it plays) gives
    // the trust back. A device whose answer never moves (0, a constant, 100,000,000) is never
    // trusted: the count holds it.
    bool trusted;
    int64_t last_answer;    // the last answer the device gave; 0 before the first write (it held
                            // nothing then)
    music_pace_point recent;    // the last answer taken
    music_pace_point pending;   // an answer taken that becomes window once a window old
    music_pace_point window;    // an answer taken at least a window before pending
    // The count: from this point on the device plays at its rate. It starts at the first write,
    // again after a write that found the device full (a full device holds at most its buffer),
    // at every answer taken, and anew when the device would have run dry (the process was
    // stopped, the machine stalled).
    music_pace_point count;
};

// Bytes that rate bytes a second play in ns nanoseconds (rounded down), and the nanoseconds
// that bytes take (rounded up); neither product overflows for a program stopped for years.
int64_t music_pace_bytes_in(uint64_t rate, int64_t ns);
int64_t music_pace_ns_for(uint64_t rate, int64_t bytes);

music_pace music_pace_new(uint64_t rate, bool fifo);
// Whether the wait asks the device what it holds; the answer is then passed to the wait.
bool music_pace_asks(const music_pace &pace);
// How long to sleep before the next ask; 0 to ask the demo for the next tick now. answer is
// what the device says it holds (-1: none); gone, that its other end is gone, which only a
// write can tell the reason of, so the wait ends at once.
int64_t music_pace_wait_ns(music_pace &pace, int64_t now_ns, int64_t answer, bool gone);
// A write of length bytes ended at now_ns; found_full when the device was full during it.
void music_pace_wrote(music_pace &pace, int64_t now_ns, uint32_t length, bool found_full);
