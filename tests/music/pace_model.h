// Sound devices modelled on a simulated clock, written to by the sound process's pacing
// (music_pace.h) as the sound process writes to a real one: minutes of sound in milliseconds,
// the same on a quiet and a busy machine.
#pragma once
#include <cstdint>
#include <vector>

constexpr int64_t model_ms = 1000000;
constexpr int64_t model_s = 1000000000;
constexpr uint64_t model_no_end = UINT64_MAX;

enum class model_answer {
    none,               // gives no answer (-1, a failed call, nothing written back)
    truth,              // what its buffer holds (a pipe: the kernel's count)
    constant,           // always model_device::constant
    truth_plus_third,   // what its buffer holds and a third of a second more
};

// A stretch of simulated time [from_ns, to_ns).
struct model_span {
    int64_t from_ns, to_ns;
};

enum class model_glitch { zero, last_write };

// A card, a player reading a pipe, or a device that takes everything.
struct model_device {
    bool fifo = false;                  // a pipe or FIFO: answers the kernel's count
    uint64_t capacity = model_no_end;   // bytes its buffer (or the pipe) holds
    uint64_t rate = 0;                  // bytes a second its clock plays; 0: takes every byte at once
    uint64_t own = 0;                   // a player's own buffer, which it fills from the pipe
    model_answer answer = model_answer::truth;
    int64_t constant = 0;
    std::vector<model_span> stands;     // its clock stands (a card that starts late, a paused player)
    std::vector<std::pair<int64_t, model_glitch>> glitches;    // answers wrong once, from that time on
    int64_t stops_ns = -1;              // its reader stops for good, and stays
    int64_t leaves_ns = -1;             // its reader leaves: the writing end is told so
};

// The sound process's side: its rate and tick, the run's length, and when it is stopped.
struct model_program {
    uint64_t rate;          // bytes a second it mixes: the granted rate times the frame's bytes
    uint32_t tick;          // bytes of one tick
    int64_t run_ns;
    std::vector<model_span> stopped;
};

struct model_result {
    // Over the run, outside the program's stops and their first second after: the most the
    // device's buffer (a pipe: the pipe) held after a write, and the silence its clock played.
    uint64_t held_most = 0;
    uint64_t silence = 0;
    uint64_t silence_all = 0;
    // The song against real time from the first write: written / rate - elapsed, in ns, at its
    // most over the run (after each write) and, from judge_from_ns on outside the stops, at its
    // least (before each write) and most.
    int64_t lead_most_ns = INT64_MIN;
    int64_t lead_least_ns = INT64_MAX;
    int64_t lead_judged_most_ns = INT64_MIN;    // the most from judge_from_ns on
    uint64_t written = 0;
    uint64_t written_at_stop = 0;       // when the reader stopped, and at the run's end
    uint64_t written_after_stop = 0;
    int64_t gone_seen_ns = -1;          // when a write failed because the reader had gone, or the
                                        // wait let the process go on to such a write
    // Asks less than a tick after one in the same wait whose answer had not fallen.
    int eager_asks = 0;
    uint64_t asks = 0;
};

// Runs the pacing against the device; judge_from_ns is when the lead's least starts counting.
model_result model_run(const model_device &device, const model_program &program, int64_t judge_from_ns);
