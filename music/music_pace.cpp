// The sound process's pacing decisions: what the device holds by its answer, by the kernel's
// count or by the count of what was written against real time, and how long to wait.
#include "music/music_pace.h"

#include <algorithm>

// A card's clock may run up to a tenth fast against the rate it was asked (numerator over 10).
constexpr uint64_t music_clock_fast_tenths = 11;
// A card may count what it has played in steps of its hardware: an eighth of a second at once.
constexpr int64_t music_card_step_parts = 8;
// A player reading a FIFO may first take up to this many seconds of sound into a buffer of its
// own, all at once.
constexpr int64_t music_reader_buffer_s = 2;

int64_t music_pace_bytes_in(uint64_t rate, int64_t ns)
{
    if (ns <= 0)
        return 0;
    uint64_t s = (uint64_t)(ns / 1000000000), rest = (uint64_t)(ns % 1000000000);
    return (int64_t)(rate * s + rate * rest / 1000000000);
}

int64_t music_pace_ns_for(uint64_t rate, int64_t bytes)
{
    if (bytes <= 0 || rate == 0)
        return 0;
    // Rounded up: a wait of that long finds the bytes played.
    int64_t r = (int64_t)rate;
    return bytes / r * 1000000000 + (bytes % r * 1000000000 + r - 1) / r;
}

music_pace music_pace_new(uint64_t rate, bool fifo)
{
    music_pace pace = {};
    pace.rate = rate;
    pace.fifo = fifo;
    return pace;
}

bool music_pace_asks(const music_pace &pace)
{
    return pace.rate != 0 && pace.started && !pace.refused;
}

static int64_t music_pace_lead(const music_pace &pace)
{
    return music_pace_bytes_in(pace.rate, music_lead_limit_ns);
}

// The most a clock a tenth fast plays in ns.
static int64_t music_pace_fast(const music_pace &pace, int64_t ns)
{
    return music_pace_bytes_in(pace.rate * music_clock_fast_tenths / 10, ns);
}

// What the count says the device holds at now_ns, from the point p on.
static int64_t music_count_from(const music_pace &pace, const music_pace_point &p, int64_t now_ns)
{
    return p.held + (int64_t)(pace.written - p.written) - music_pace_bytes_in(pace.rate, now_ns - p.t_ns);
}

// The count now; a device that would have run dry by it holds nothing, and the count starts
// anew from there.
static int64_t music_count_now(music_pace &pace, int64_t now_ns)
{
    int64_t held = music_count_from(pace, pace.count, now_ns);
    if (held >= 0)
        return held;
    pace.count = {now_ns, pace.written, 0};
    return 0;
}

// True when a clock that held p.held at p can answer answer now: it holds no more than that
// and what it was given since, and has played no more than a clock a tenth fast plays, with a
// step of its hardware on top.
static bool music_answer_fits(const music_pace &pace, const music_pace_point &p, int64_t answer, int64_t now_ns)
{
    int64_t played = p.held + (int64_t)(pace.written - p.written) - answer;
    return played >= 0 && played <= music_pace_fast(pace, now_ns - p.t_ns) + (int64_t)pace.rate / music_card_step_parts;
}

static void music_pace_take(music_pace &pace, const music_pace_point &p)
{
    if (p.t_ns - pace.pending.t_ns >= music_pace_window_ns) {
        pace.window = pace.pending;
        pace.pending = p;
    }
    pace.recent = p;
    pace.count = p;
}

// A card's answer, judged against the last answer taken and one taken at least a window
// before. When trust is lost the count goes on from the more cautious of the two.
static int64_t music_card_held(music_pace &pace, int64_t now_ns, int64_t answer)
{
    if (answer < 0)
        return music_count_now(pace, now_ns);
    bool fits = music_answer_fits(pace, pace.recent, answer, now_ns) &&
                music_answer_fits(pace, pace.window, answer, now_ns);
    bool moved = answer != pace.last_answer;
    if (!fits) {
        if (pace.trusted && music_count_from(pace, pace.window, now_ns) > music_count_from(pace, pace.count, now_ns))
            pace.count = pace.window;
        pace.trusted = false;
        return music_count_now(pace, now_ns);
    }
    if (moved)
        pace.trusted = true;
    if (!pace.trusted)
        return music_count_now(pace, now_ns);
    music_pace_take(pace, {now_ns, pace.written, answer});
    return answer;
}

// What a pipe or FIFO holds is the kernel's count, taken until its reader has taken more since
// the first write than a clock a tenth fast plays, a third of a second for its start and a
// player's own buffer: a reader without a clock (cat), empty as soon as it is written. The
// count then holds it, from the first write on or from the last time the pipe was full.
static int64_t music_fifo_held(music_pace &pace, int64_t now_ns, int64_t answer)
{
    if (!pace.refused && answer >= 0) {
        int64_t taken = (int64_t)pace.written - answer;
        int64_t could = music_pace_fast(pace, now_ns - pace.first_ns) + music_pace_lead(pace) +
                        (int64_t)pace.rate * music_reader_buffer_s;
        if (taken <= could)
            return answer;
        pace.refused = true;
    }
    return music_count_now(pace, now_ns);
}

int64_t music_pace_wait_ns(music_pace &pace, int64_t now_ns, int64_t answer, bool gone)
{
    if (pace.rate == 0 || !pace.started || gone)
        return 0;
    int64_t held = pace.fifo ? music_fifo_held(pace, now_ns, answer) : music_card_held(pace, now_ns, answer);
    bool fell = answer < pace.last_answer;
    if (answer >= 0)
        pace.last_answer = answer;
    int64_t over = held - music_pace_lead(pace);
    if (over <= 0)
        return 0;
    int64_t sleep = music_pace_ns_for(pace.rate, over);
    // A device whose answer did not fall since the ask before is asked again a tick later at the
    // earliest: a card that stands, a player that was paused, a device whose answer never moves.
    if (answer >= 0 && !fell)
        sleep = std::max(sleep, music_pace_ns_for(pace.rate, pace.last_write));
    return std::min(sleep, music_pace_sleep_most_ns);
}

void music_pace_wrote(music_pace &pace, int64_t now_ns, uint32_t length, bool found_full)
{
    if (pace.rate == 0)
        return;
    if (!pace.started) {
        pace.started = true;
        pace.first_ns = now_ns;
        pace.recent = pace.pending = pace.window = pace.count = {now_ns, 0, 0};
    }
    pace.written += length;
    pace.last_write = length;
    if (found_full)
        pace.count = {now_ns, pace.written, 0};
}
