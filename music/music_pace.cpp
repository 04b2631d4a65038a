// The sound process's pacing decisions: what the device holds by its answer, by the kernel's
// count or by the count of what was written against real time, and how long to wait.
#include "music/music_pace.h"

#include <algorithm>

// A card's clock may run up to a tenth fast against the asked rate (numerator over 10).
constexpr uint64_t music_clock_fast_tenths = 11;
// A write that takes longer than this part of its own sound waited for room.
constexpr int64_t music_pace_blocked_part = 16;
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

music_pace music_pace_new(uint64_t rate, bool fifo, music_pace_grant grant)
{
    music_pace pace = {};
    pace.rate = rate;
    pace.fifo = fifo;
    pace.last_answer = -1;
    int64_t least = (int64_t)rate / 8, most = (int64_t)rate / 2;
    pace.period = grant.fragment > 0 ? std::clamp(grant.fragment, least, most) : least;
    if (grant.fragment > 0 && grant.fragments > 0)
        pace.buffer = grant.fragment * grant.fragments;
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

// What a clock at the asked rate that held p.held at p holds now; below 0 when it would have
// run dry.
static int64_t music_clock_held(const music_pace &pace, const music_pace_point &p, int64_t now_ns)
{
    return p.held + (int64_t)(pace.written - p.written) - music_pace_bytes_in(pace.rate, now_ns - p.t_ns);
}

// What the card played since p by its claim: what it held then and was given since, less what
// it holds now.
static int64_t music_played_since(const music_pace &pace, const music_pace_point &p, int64_t claim)
{
    return p.held + (int64_t)(pace.written - p.written) - claim;
}

// True when a clock that held p.held at p can claim claim now: it has played no more than a
// clock a tenth fast, and a period or the stray given, whichever is more. (One that played less
// than nothing, by more than a period, rose: a latency.)
static bool music_claim_fits(const music_pace &pace, const music_pace_point &p, int64_t claim, int64_t now_ns,
                             int64_t stray = 0)
{
    return music_played_since(pace, p, claim) <= music_pace_fast(pace, now_ns - p.t_ns) + std::max(pace.period, stray);
}

// The count and the floor start anew from nothing where they would have run dry: the program
// was stopped, or the device played what it held.
static void music_clocks_restart_dry(music_pace &pace, int64_t now_ns)
{
    if (music_clock_held(pace, pace.count, now_ns) < 0)
        pace.count = {now_ns, pace.written, 0};
    if (music_clock_held(pace, pace.floor, now_ns) < 0)
        pace.floor = {now_ns, pace.written, 0};
}

// A claim taken: the count goes on from it, and it becomes the window once a window old.
static void music_claim_take(music_pace &pace, int64_t now_ns, int64_t claim)
{
    music_pace_point p = {now_ns, pace.written, claim};
    if (p.t_ns - pace.pending.t_ns >= music_pace_window_ns) {
        pace.window = pace.pending;
        pace.pending = p;
    }
    pace.recent = pace.count = p;
}

// While the card was given nothing between two trusted claims, its claim fell by what its clock
// played: what that is beyond the asked rate, summed from a window after the trust was given, is
// drift, never below 0. A card whose answer falls in steps sums to what it played; one whose
// answer only wanders sums to nothing.
static void music_drift_seen(music_pace &pace, int64_t now_ns, int64_t claim)
{
    int64_t ns = now_ns - pace.recent.t_ns;
    if (pace.written != pace.recent.written || ns <= 0 || now_ns - pace.trusted_ns < music_pace_window_ns)
        return;
    int64_t beyond = pace.recent.held - claim - music_pace_bytes_in(pace.rate, ns);
    pace.drift = std::max<int64_t>(0, pace.drift + beyond);
}

// A card answered: what it holds by its answer is its claim while the claim is a clock's, the
// count otherwise.
static int64_t music_card_answered(music_pace &pace, int64_t now_ns, int64_t answer)
{
    int64_t counted = music_clock_held(pace, pace.count, now_ns);
    if (answer < 0)
        return counted;
    int64_t claim = answer - pace.offset;
    // The largest step by which the answer fell between two asks.
    pace.step = std::max(pace.step, pace.last_answer - answer);
    // More than the card held and was given: its answer counts a latency, which becomes what the
    // answer holds beyond the count. Given nothing, a card whose answer rises may have run dry
    // behind a latency that crept up: it holds no more than the floor says either.
    int64_t slack = pace.written == pace.recent.written ? 0 : pace.period;
    bool rose = music_played_since(pace, pace.recent, claim) < -slack;
    if (rose) {
        int64_t held = counted;
        if (slack == 0)
            held = std::min(held, music_clock_held(pace, pace.floor, now_ns));
        pace.offset = std::max<int64_t>(0, answer - held);
        claim = answer - pace.offset;
    }
    // A claim that stood since it last fell hid what the card played meanwhile: the card may
    // have played from then, not from the last claim taken. Against the window, the largest step
    // may stray at either end.
    music_pace_point stood = pace.recent;
    stood.t_ns = std::min(stood.t_ns, pace.fell_ns);
    if (!music_claim_fits(pace, stood, claim, now_ns) ||
        !music_claim_fits(pace, pace.window, claim, now_ns, pace.step)) {
        pace.trusted = false;
        return counted;
    }
    if (!pace.trusted && (pace.last_answer < 0 || answer == pace.last_answer))
        return counted;
    if (!pace.trusted)
        pace.trusted_ns = now_ns;
    pace.trusted = true;
    if (music_played_since(pace, pace.recent, claim) > 0)
        pace.fell_ns = now_ns;
    music_drift_seen(pace, now_ns, claim);
    music_claim_take(pace, now_ns, claim);
    // Where a period, or a step by which the answer was seen to fall at once, is long enough to
    // hide a card that plays on behind an answer that counts in steps, a claim that stands is
    // taken less what a clock may have played meanwhile: so much that the card keeps half a
    // lead whatever its steps.
    int64_t hidden = std::max<int64_t>(0, std::max(pace.period, pace.step) - music_pace_lead(pace) / 2);
    return claim - std::min(hidden, music_pace_bytes_in(pace.rate, now_ns - pace.fell_ns));
}

// A pipe or FIFO answered: what it holds is the kernel's count, taken until its reader has
// taken more than a clock a tenth fast plays, a third of a second for its start and a player's
// own buffer, since the last ask at which it had taken no more than real time or the last
// write that found the pipe full: a reader without a clock (cat), empty as soon as it is
// written. The count then holds it, from what it took beyond real time.
static int64_t music_fifo_answered(music_pace &pace, int64_t now_ns, int64_t answer)
{
    if (!pace.refused && answer >= 0) {
        int64_t taken = music_played_since(pace, pace.reader, answer);
        int64_t ns = now_ns - pace.reader.t_ns;
        // Time the reader spent idle or slow earns it nothing.
        if (taken <= music_pace_bytes_in(pace.rate, ns)) {
            pace.reader = {now_ns, pace.written, answer};
            return answer;
        }
        if (taken <= music_pace_fast(pace, ns) + music_pace_lead(pace) + (int64_t)pace.rate * music_reader_buffer_s)
            return answer;
        pace.refused = true;
        pace.count = {now_ns, pace.written, taken - music_pace_bytes_in(pace.rate, ns)};
    }
    return music_clock_held(pace, pace.count, now_ns);
}

int64_t music_pace_wait_ns(music_pace &pace, int64_t now_ns, int64_t answer, bool gone)
{
    if (pace.rate == 0 || !pace.started || gone)
        return 0;
    music_clocks_restart_dry(pace, now_ns);
    int64_t held;
    if (pace.fifo) {
        held = music_fifo_answered(pace, now_ns, answer);
    } else {
        held = music_card_answered(pace, now_ns, answer);
        // No answer runs the song ahead of the floor's clock, less its drift, by more than a
        // period.
        held = std::max(held, music_clock_held(pace, pace.floor, now_ns) - pace.drift - pace.period);
    }
    bool fell = answer >= 0 && answer < pace.last_answer;
    if (answer >= 0)
        pace.last_answer = answer;
    int64_t over = held - music_pace_lead(pace);
    // A card is written again by its deadline, whatever it answers.
    bool due = !pace.fifo && now_ns >= pace.deadline_ns;
    if (over <= 0 || due) {
        pace.taken = std::clamp<int64_t>(held, 0, music_pace_lead(pace));
        return 0;
    }
    int64_t sleep = music_pace_ns_for(pace.rate, over);
    if (!pace.fifo)
        sleep = std::min(sleep, pace.deadline_ns - now_ns);
    // A device whose answer did not fall since the ask before is asked again a tick later at the
    // earliest: a card that stands, a player that was paused, a device whose answer never moves.
    if (answer >= 0 && !fell)
        sleep = std::max(sleep, music_pace_ns_for(pace.rate, pace.last_write));
    return std::min(sleep, music_pace_sleep_most_ns);
}

void music_pace_wrote(music_pace &pace, int64_t began_ns, int64_t now_ns, uint32_t length)
{
    if (pace.rate == 0)
        return;
    if (!pace.started) {
        pace.started = true;
        pace.recent = pace.pending = pace.window = pace.count = pace.floor = pace.reader = {now_ns, 0, 0};
        pace.fell_ns = now_ns;
    }
    pace.written += length;
    pace.last_write = length;
    pace.deadline_ns = now_ns + music_pace_ns_for(pace.rate / 2, pace.taken + (int64_t)length);
    // A write that waited found the device full: one that had room returns at once, one that
    // waits does so until the device has played room for it, a good part of a tick.
    if (now_ns - began_ns <= music_pace_ns_for(pace.rate, length) / music_pace_blocked_part)
        return;
    if (pace.fifo) {
        // A full pipe holds what it held by its last answer and this write: the reader's take is
        // judged from here, and the count holds it from here.
        pace.reader = pace.count = {now_ns, pace.written, std::max<int64_t>(0, pace.last_answer) + (int64_t)length};
    } else if (pace.buffer > 0) {
        // A full card holds its buffer, however fast its clock, and the floor no more.
        pace.count = {now_ns, pace.written, pace.buffer};
        if (music_clock_held(pace, pace.floor, now_ns) > pace.buffer)
            pace.floor = {now_ns, pace.written, pace.buffer};
    }
}
