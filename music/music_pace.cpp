// The sound process's pacing decisions: what the device holds by its answer, by the kernel's
// count or by the count of what was written against real time, and how long to wait.
#include "music/music_pace.h"

#include <algorithm>

// A card's clock may run up to a tenth fast against the rate it was asked (numerator over 10).
constexpr uint64_t music_clock_fast_tenths = 11;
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
    pace.floor_rate = rate;
    int64_t least = (int64_t)rate / 8, most = (int64_t)rate / 2;
    pace.period = grant.fragment > 0 ? std::clamp(grant.fragment, least, most) : least;
    if (grant.fragment > 0 && grant.fragments > 0 && grant.fragments < 1024)
        pace.full_most = grant.fragment * grant.fragments + pace.period;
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

// What a clock at rate that held p.held at p holds now; one that would have run dry holds
// nothing, and p starts anew from there.
static int64_t music_clock_now(const music_pace &pace, music_pace_point &p, uint64_t rate, int64_t now_ns)
{
    int64_t held = p.held + (int64_t)(pace.written - p.written) - music_pace_bytes_in(rate, now_ns - p.t_ns);
    if (held >= 0)
        return held;
    p = {now_ns, pace.written, 0};
    return 0;
}

// What the card played since p by its claim: what it held then and was given since, less what
// it holds now.
static int64_t music_played_since(const music_pace &pace, const music_pace_point &p, int64_t claim)
{
    return p.held + (int64_t)(pace.written - p.written) - claim;
}

// True when a clock that held p.held at p can claim claim now: it has played no less than
// nothing and no more than a clock a tenth fast, a period either way.
static bool music_claim_fits(const music_pace &pace, const music_pace_point &p, int64_t claim, int64_t now_ns)
{
    int64_t played = music_played_since(pace, p, claim);
    return played >= -pace.period && played <= music_pace_fast(pace, now_ns - p.t_ns) + pace.period;
}

static void music_pace_take(music_pace &pace, const music_pace_point &p)
{
    if (p.t_ns - pace.pending.t_ns >= music_pace_window_ns) {
        pace.window = pace.pending;
        pace.window_fell = pace.pending_fell;
        pace.window_waited_ns = pace.pending_waited_ns;
        pace.pending = p;
        pace.pending_fell = pace.fell;
        pace.pending_waited_ns = pace.waited_ns;
    }
    pace.recent = p;
    pace.count = p;
}

// The floor goes on at another rate from now on.
static void music_floor_rate(music_pace &pace, int64_t now_ns, uint64_t rate)
{
    int64_t floor = music_clock_now(pace, pace.floor, pace.floor_rate, now_ns);
    pace.floor = {now_ns, pace.written, floor};
    pace.floor_rate = rate;
}

// Claims trusted since the window show the rate of the card's clock twice over:
// by what it played of what it was given, and by how fast its claim fell while it was given
// nothing. Where both say that it plays faster than the floor (a tenth over the asked rate at
// most), the floor follows it until trust is lost: the readings of a card that counts in
// steps or behind a gathering layer scatter by a period, and one that reads high is enough.
// An answer that only claims to play what it is given shows no clock.
static void music_floor_follows(music_pace &pace, int64_t now_ns, int64_t claim)
{
    int64_t span_ns = now_ns - pace.window.t_ns;
    int64_t waited_ns = pace.waited_ns - pace.window_waited_ns;
    if (pace.run.t_ns > pace.window.t_ns || span_ns < music_pace_window_ns || waited_ns < music_pace_window_ns / 2)
        return;
    double played = (double)music_played_since(pace, pace.window, claim) * 1e9 / (double)span_ns;
    double fell = (double)(pace.fell - pace.window_fell) * 1e9 / (double)waited_ns;
    double shown = std::min(std::min(played, fell), (double)(pace.rate * music_clock_fast_tenths / 10));
    if (shown >= (double)pace.floor_rate + (double)pace.rate / 1000)
        music_floor_rate(pace, now_ns, (uint64_t)shown);
}

// A card's answer. A claim taken is what the card holds, less what a clock may have played
// while it seemed to stand, where a period is long enough to hide a card that plays on behind
// an answer that counts in steps: so much that the card keeps half a lead whatever its steps.
static int64_t music_card_claimed(music_pace &pace, int64_t now_ns, int64_t answer)
{
    int64_t counted = music_clock_now(pace, pace.count, pace.rate, now_ns);
    if (answer < 0)
        return counted;
    int64_t claim = answer - pace.offset;
    bool rose = music_played_since(pace, pace.recent, claim) < -pace.period;
    if (rose) {
        // More than the card held and was given: a latency it counts. It holds what the count
        // says, and the trust waits for an answer of its clock.
        pace.offset = std::max<int64_t>(0, answer - counted);
        claim = answer - pace.offset;
    }
    bool fits = claim >= 0 && music_claim_fits(pace, pace.recent, claim, now_ns) &&
                music_claim_fits(pace, pace.window, claim, now_ns);
    if (!fits) {
        pace.trusted = false;
        if (pace.floor_rate != pace.rate)
            music_floor_rate(pace, now_ns, pace.rate);
        return counted;
    }
    if (!rose && answer != pace.last_answer && !pace.trusted) {
        pace.trusted = true;
        pace.run = {now_ns, pace.written, claim};
    }
    if (!pace.trusted || rose)
        return counted;
    if (music_played_since(pace, pace.recent, claim) > 0)
        pace.fell_ns = now_ns;
    // While no write came between two asks, the card's claim fell by what its clock played.
    if (pace.written == pace.recent.written && now_ns > pace.recent.t_ns) {
        pace.fell += pace.recent.held - claim;
        pace.waited_ns += now_ns - pace.recent.t_ns;
    }
    music_pace_take(pace, {now_ns, pace.written, claim});
    music_floor_follows(pace, now_ns, claim);
    int64_t hidden = std::max<int64_t>(0, pace.period - music_pace_lead(pace) / 2);
    return claim - std::min(hidden, music_pace_bytes_in(pace.rate, now_ns - pace.fell_ns));
}

// What a pipe or FIFO holds is the kernel's count, taken until its reader has taken more than
// a clock a tenth fast plays, a third of a second for its start and a player's own buffer,
// since the last ask at which it had taken no more than real time or the last time the pipe
// was full: a reader without a clock (cat), empty as soon as it is written. The count then
// holds it.
static int64_t music_fifo_held(music_pace &pace, int64_t now_ns, int64_t answer)
{
    if (!pace.refused && answer >= 0) {
        int64_t taken = music_played_since(pace, pace.reader, answer);
        int64_t ns = now_ns - pace.reader.t_ns;
        // A reader that has taken no more than real time since is judged from here on: time it
        // spent idle or slow earns it nothing.
        if (taken <= music_pace_bytes_in(pace.rate, ns)) {
            pace.reader = {now_ns, pace.written, answer};
            return answer;
        }
        if (taken <= music_pace_fast(pace, ns) + music_pace_lead(pace) + (int64_t)pace.rate * music_reader_buffer_s)
            return answer;
        // Refused: the count holds it from what it took beyond real time.
        pace.refused = true;
        pace.count = {now_ns, pace.written, taken - music_pace_bytes_in(pace.rate, ns)};
    }
    return music_clock_now(pace, pace.count, pace.rate, now_ns);
}

int64_t music_pace_wait_ns(music_pace &pace, int64_t now_ns, int64_t answer, bool gone)
{
    if (pace.rate == 0 || !pace.started || gone)
        return 0;
    int64_t held;
    if (pace.fifo) {
        held = music_fifo_held(pace, now_ns, answer);
    } else {
        held = music_card_claimed(pace, now_ns, answer);
        // No answer runs the song ahead of the floor's clock by more than a period.
        held = std::max(held, music_clock_now(pace, pace.floor, pace.floor_rate, now_ns) - pace.period);
    }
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

void music_pace_wrote(music_pace &pace, int64_t began_ns, int64_t now_ns, uint32_t length, bool found_full)
{
    if (pace.rate == 0)
        return;
    // A write that waited longer than its own sound lasts found the device full.
    found_full = found_full || now_ns - began_ns > music_pace_ns_for(pace.rate, length);
    if (!pace.started) {
        pace.started = true;
        pace.recent = pace.pending = pace.window = pace.run = pace.count = pace.floor = pace.reader = {now_ns, 0, 0};
        pace.fell_ns = now_ns;
    }
    // What the device held before this write, by its last answer and the writes since.
    int64_t before = pace.last_answer;
    pace.written += length;
    pace.last_write = length;
    if (!found_full)
        return;
    if (pace.fifo) {
        // A full pipe: its reader's take is judged from here, with what the pipe held, and the
        // count holds it from here.
        pace.reader = pace.count = {now_ns, pace.written, std::max<int64_t>(0, before) + (int64_t)length};
    } else if (pace.full_most > 0) {
        // A full card holds at most its buffer, however fast its clock.
        if (music_clock_now(pace, pace.count, pace.rate, now_ns) > pace.full_most)
            pace.count = {now_ns, pace.written, pace.full_most};
        if (music_clock_now(pace, pace.floor, pace.floor_rate, now_ns) > pace.full_most)
            pace.floor = {now_ns, pace.written, pace.full_most};
    }
}
