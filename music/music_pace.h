// The sound process's pacing: how long it waits before it asks the demo for the next tick. It
// decides from the time, what it wrote, what the device answered, what the driver was granted
// and whether the device was full or gone, and makes no call of its own, so the same decisions
// run in the sound process and, against modelled devices on a clock of their own, in the tests.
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

// What the driver was granted, as SNDCTL_DSP_GETOSPACE reports it: the fragment's bytes and
// how many fragments the device's buffer holds; 0 when the device does not say.
struct music_pace_grant {
    int64_t fragment;
    int64_t fragments;
};

struct music_pace {
    uint64_t rate;          // bytes a second the device plays; 0 = not paced
    bool fifo;              // a pipe or FIFO: its answer is the kernel's count of what it holds
    // A card's period: how far its answer may stray from what it holds at a moment, either way:
    // a layer that gathers writes into whole periods before the card gets them and leaves them
    // out of its answer, a card that counts what it played in steps. The granted fragment,
    // within an eighth and a half of a second (an eighth when the device does not say).
    int64_t period;
    // What a full device holds at most: its granted buffer and a period being gathered; 0 when
    // the device does not say, and then being full tells nothing.
    int64_t full_most;
    bool started;           // the first write has been made
    uint64_t written;       // bytes written in all
    uint32_t last_write;    // length of the last write
    int64_t last_answer;    // the last answer the device gave; 0 before the first write
    // A pipe or FIFO whose reader has taken more, since it last had taken no more than real
    // time, than any clock plays and than a player's own buffer holds: a reader without a clock.
    // Final; the count holds it.
    bool refused;
    music_pace_point reader;    // whence the reader's take is judged
    // A card's answer, less its latency (offset), is what it claims to hold. Claims are taken
    // while they are those of a clock: one that holds no more than it held and was given since,
    // and has played no faster than a clock a tenth fast, a period either way. A claim that is
    // not so is passed over and the card is no longer trusted; one that is so and whose answer
    // moved (the card counts what it is given and what it plays) gives the trust back. An answer
    // never moving (0, a constant, 100,000,000) is never trusted: the count holds it.
    bool trusted;
    // What the answer holds beyond the sound: an answer that rises by more than the card was
    // given, as one that counts a latency of its own (a plugin's, a wireless link's) from the
    // start or from some moment on.
    int64_t offset;
    int64_t fell_ns;            // when the claim last fell: the card was seen to play
    music_pace_point recent;    // the last claim taken
    music_pace_point pending;   // a claim taken that becomes window once a window old
    music_pace_point window;    // a claim taken at least a window before pending
    music_pace_point run;       // the first claim taken since trust was last lost
    // How far the claims taken fell in all between asks without a write between them, and over
    // how long; and both when pending and window were taken.
    int64_t fell, waited_ns;
    int64_t pending_fell, pending_waited_ns, window_fell, window_waited_ns;
    // The count: from this point on the device plays at its rate. It starts at the first write,
    // at every claim taken, when the device was full (it then holds at most full_most) and anew
    // when the device would have run dry (the process was stopped, the machine stalled).
    music_pace_point count;
    // The floor: what a clock that played at floor_rate since the first write would hold, as the
    // count but never moved by an answer. What the device is taken to hold is never less than
    // the floor less a period, so no answer runs the song ahead of what a clock plays. Its rate
    // is the asked one until a card's trusted claims since the window show that its clock runs
    // faster, a tenth at most: by what it played of what it was given and by how fast its claim
    // fell while it was given nothing.
    music_pace_point floor;
    uint64_t floor_rate;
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
// A write of length bytes began at began_ns and ended at now_ns; found_full when poll called the
// device full before it or right after it.
void music_pace_wrote(music_pace &pace, int64_t began_ns, int64_t now_ns, uint32_t length, bool found_full);
