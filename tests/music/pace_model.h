// Sound devices modelled on a simulated clock, written to by the sound process's pacing
// (music_pace.h) through the sound process's own loop (music_sound_loop.h): minutes of sound in milliseconds,
// the same on a quiet and a busy machine.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "music/music_pace.h"

constexpr int64_t model_ms = 1000000;
constexpr int64_t model_s = 1000000000;
constexpr uint64_t model_no_end = UINT64_MAX;

enum class model_answer {
    none,               // gives no answer (-1, a failed call, nothing written back)
    truth,              // what its buffer holds (a pipe: the kernel's count), as the card counts
    constant,           // always model_device::value
    two_values,         // model_device::value and value2 in turn
    below,              // anything from 0 to below model_device::value, a new number every ask
    noise,              // anything from 0 to what it holds and model_device::value more
    clock,              // what a clock playing model_device::value bytes a second would hold of
                        // what it was given since its first byte, or from clock_from_ns on (what
                        // it holds until then) of what it held then and was given since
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
    // A layer before the card that gathers the writes into whole periods of this many bytes: the
    // write that completes a period waits until the card has room for it and hands it over (the
    // real card's answer never rises between writes); the answer leaves the gathered bytes out.
    uint64_t gather = 0;
    // The card counts what it played in steps of this many bytes: its answer is what it holds
    // and what it played since its last step.
    uint64_t step = 0;
    // Its answer reads the card's position as it was stale_ns before, or as the end of the last
    // write left it when that was nearer: a write brings the position up to date.
    int64_t stale_ns = 0;
    // The answer counts a latency of this many bytes beyond the sound, and from latency_at_ns
    // on latency2 instead.
    uint64_t latency = 0;
    int64_t latency_at_ns = -1;
    uint64_t latency2 = 0;
    // The latency grows by creep_per_s bytes a second (shrinks, when negative), in steps every
    // creep_step_ns (0: smoothly), up to creep_most more (0: without end), never below 0.
    int64_t creep_per_s = 0;
    int64_t creep_step_ns = 0;
    int64_t creep_most = 0;
    std::vector<model_span> zeros;      // answers 0 throughout these spans
    int64_t clock_from_ns = 0;          // model_answer::clock: from when it answers so
    // From scale_at_ns on the answer is what the card holds times scale_num / scale_den.
    int64_t scale_at_ns = -1;
    uint64_t scale_num = 1, scale_den = 1;
    model_answer answer = model_answer::truth;
    int64_t value = 0, value2 = 0;
    music_pace_grant grant = {0, 0};    // what SNDCTL_DSP_GETOSPACE says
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
    // device truly held after a write (its buffer and what a layer before it gathers; a pipe:
    // the pipe), and the silence its clock played.
    uint64_t held_most = 0;
    uint64_t silence = 0;
    uint64_t silence_all = 0;
    // The least the device truly held at an ask, from judge_from_ns on outside the program's
    // stops and the second after each.
    uint64_t held_least = UINT64_MAX;
    // The least the device truly held when the program went on after each of its stops.
    uint64_t held_resumed_least = UINT64_MAX;
    // The song against a clock that runs from the first write, outside the device's stands: what
    // was written against what the clock has played, in ns, at its most over the run (after each
    // write) and, from judge_from_ns on outside the program's stops and the second after, at its
    // least (at every ask, before each write and at the run's end) and most.
    int64_t lead_most_ns = INT64_MIN;
    int64_t lead_least_ns = INT64_MAX;
    int64_t lead_judged_most_ns = INT64_MIN;
    uint64_t written = 0;
    uint64_t written_at_stop = 0;       // when the reader stopped, and at the run's end
    uint64_t written_after_stop = 0;
    int64_t gone_seen_ns = -1;          // when a write failed because the reader had gone, or the
                                        // wait let the process go on to such a write
    // Asks less than a tick after one in the same wait whose answer had not fallen.
    int eager_asks = 0;
    uint64_t asks = 0;
    bool ran_away = false;              // the pacing wrote far more than any clock plays, and the
                                        // run was cut short
};

// Runs the pacing against the device; judge_from_ns is when the lead's least starts counting.
model_result model_run(const model_device &device, const model_program &program, int64_t judge_from_ns);

// One line of what a real card answered (tests/music/devices/): a write of bytes that returned
// done, an answer (-1: none), or the program stopped or continued.
enum class model_event_kind { write, answer, stopped, continued };
struct model_event {
    int64_t t_ns;
    model_event_kind kind;
    uint32_t bytes, done;
    int64_t answer;
};

// The same writes at the same times to the modelled device: its answer at every answer line.
std::vector<int64_t> model_replay(const model_device &device, const std::vector<model_event> &events);
