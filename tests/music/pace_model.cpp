// The modelled devices and the run of the sound process's pacing against them.
#include "tests/music/pace_model.h"

#include <algorithm>

#include "music/music_pace.h"

namespace {

// A device as the run goes: its buffer, its clock and what it has played.
struct model_state {
    const model_device &d;
    uint64_t content = 0;       // bytes in its buffer (a pipe: in the pipe)
    uint64_t own_held = 0;      // bytes in a player's own buffer
    bool started = false;       // its clock starts at its first byte
    int64_t at_ns = 0;          // the time it has been brought to
    int64_t running_ns = 0;     // how long its clock has run
    uint64_t used = 0;          // bytes its clock has used: played, or silence for lack of bytes
    uint64_t silence = 0;
    uint32_t last_write = 0;
    size_t glitch_next = 0;
};

bool model_reading(const model_device &d, int64_t t)
{
    if (d.stops_ns >= 0 && t >= d.stops_ns)
        return false;
    for (const model_span &s : d.stands)
        if (t >= s.from_ns && t < s.to_ns)
            return false;
    return true;
}

// How long of [from, to) its clock runs: not in a stand, not after its reader stopped.
int64_t model_running(const model_device &d, int64_t from, int64_t to)
{
    if (d.stops_ns >= 0)
        to = std::min(to, d.stops_ns);
    if (to <= from)
        return 0;
    int64_t run = to - from;
    for (const model_span &s : d.stands) {
        int64_t a = std::max(from, s.from_ns), b = std::min(to, s.to_ns);
        if (b > a)
            run -= b - a;
    }
    return run;
}

// A player reads the pipe into its own buffer while it has room and reads at all; a reader
// without a clock takes everything.
void model_read(model_state &m, int64_t t)
{
    if (!model_reading(m.d, t))
        return;
    if (m.d.rate == 0) {
        m.content = 0;
        return;
    }
    uint64_t take = std::min(m.content, m.d.own - m.own_held);
    m.own_held += take;
    m.content -= take;
}

void model_advance(model_state &m, int64_t t)
{
    if (t <= m.at_ns)
        return;
    if (m.started && m.d.rate > 0) {
        m.running_ns += model_running(m.d, m.at_ns, t);
        uint64_t due = (uint64_t)music_pace_bytes_in(m.d.rate, m.running_ns);
        model_read(m, t);
        uint64_t want = due - m.used;
        uint64_t &source = m.d.own > 0 ? m.own_held : m.content;
        uint64_t take = std::min(want, source);
        source -= take;
        m.silence += want - take;
        m.used = due;
    }
    m.at_ns = t;
    model_read(m, t);
}

int64_t model_answer_now(model_state &m, int64_t t)
{
    if (m.glitch_next < m.d.glitches.size() && m.d.glitches[m.glitch_next].first <= t)
        return m.d.glitches[m.glitch_next++].second == model_glitch::zero ? 0 : m.last_write;
    switch (m.d.answer) {
    case model_answer::none:
        return -1;
    case model_answer::truth:
        return (int64_t)m.content;
    case model_answer::constant:
        return m.d.constant;
    case model_answer::truth_plus_third:
        return (int64_t)m.content + music_pace_bytes_in(m.d.rate, music_lead_limit_ns);
    }
    return -1;
}

uint64_t model_room(const model_state &m)
{
    return m.d.capacity == model_no_end ? UINT64_MAX : m.d.capacity - m.content;
}

bool model_gone(const model_device &d, int64_t t)
{
    return d.leaves_ns >= 0 && t >= d.leaves_ns;
}

// Writes length bytes at t, blocking while the buffer is full (until the run's end at the
// latest); the time the write ended, or minus the time it failed because the reader had gone.
int64_t model_write(model_state &m, int64_t t, uint32_t length, int64_t end_ns)
{
    uint64_t left = length;
    for (;;) {
        if (model_gone(m.d, t))
            return -t;
        uint64_t put = std::min(model_room(m), left);
        if (put > 0 && !m.started) {
            m.started = true;
            m.at_ns = t;
        }
        m.content += put;
        left -= put;
        model_read(m, t);
        if (left == 0 || t >= end_ns)
            break;
        t += model_ms;
        model_advance(m, t);
    }
    m.last_write = length;
    return t;
}

bool model_in(const std::vector<model_span> &spans, int64_t t, int64_t after_ns)
{
    for (const model_span &s : spans)
        if (t >= s.from_ns && t < s.to_ns + after_ns)
            return true;
    return false;
}

} // namespace

model_result model_run(const model_device &device, const model_program &program, int64_t judge_from_ns)
{
    model_state m{device};
    model_result r;
    music_pace pace = music_pace_new(program.rate, device.fifo);
    int64_t tick_ns = music_pace_ns_for(program.rate, program.tick);
    size_t stop_next = 0;
    int64_t t = 0, last_answer = 0;
    // Brings the device to `to`, the program stopped or not; its silence counts outside the
    // program's stops and the second after each.
    auto bring = [&](int64_t to) {
        uint64_t before = m.silence;
        model_advance(m, to);
        r.silence_all += m.silence - before;
        if (!model_in(program.stopped, to, model_s))
            r.silence += m.silence - before;
    };
    // A stop of the program that begins by `until`: the process resumes at its end.
    auto stopped_by = [&](int64_t until) {
        if (stop_next >= program.stopped.size() || program.stopped[stop_next].from_ns > until)
            return until;
        const model_span &s = program.stopped[stop_next++];
        bring(s.from_ns);
        bring(s.to_ns);
        return std::max(until, s.to_ns);
    };
    while (t < program.run_ns) {
        t = stopped_by(t);
        // The wait before the request.
        // An ask whose answer did not fall from the one before (in this wait or the one before)
        // must not be followed within a tick by another ask of the same wait.
        int64_t steady_ask = -1;
        bool gone = false;
        for (;;) {
            bring(t);
            int64_t answer = -1;
            if (music_pace_asks(pace)) {
                answer = model_answer_now(m, t);
                r.asks++;
                if (steady_ask >= 0 && t - steady_ask < tick_ns)
                    r.eager_asks++;
                steady_ask = answer >= 0 && answer >= last_answer ? t : -1;
                if (answer >= 0)
                    last_answer = answer;
            }
            gone = model_gone(device, t);
            int64_t sleep_ns = music_pace_wait_ns(pace, t, answer, gone);
            if (sleep_ns == 0)
                break;
            t = stopped_by(t + sleep_ns);
            if (t >= program.run_ns)
                break;
        }
        if (t >= program.run_ns)
            break;
        if (gone) {
            r.gone_seen_ns = t;
            break;
        }
        bool judged = t >= judge_from_ns && !model_in(program.stopped, t, model_s);
        int64_t elapsed = t - pace.first_ns;
        if (pace.started && judged)
            r.lead_least_ns = std::min(r.lead_least_ns, music_pace_ns_for(program.rate, (int64_t)r.written) - elapsed);
        // The request, the demo's tick, the write.
        bool found_full = model_room(m) < program.tick;
        t = model_write(m, t, program.tick, program.run_ns);
        if (t < 0) {
            r.gone_seen_ns = -t;
            break;
        }
        music_pace_wrote(pace, t, program.tick, found_full);
        r.written += program.tick;
        if (device.stops_ns >= 0 && t < device.stops_ns)
            r.written_at_stop = r.written;
        int64_t lead = music_pace_ns_for(program.rate, (int64_t)r.written) - (t - pace.first_ns);
        r.lead_most_ns = std::max(r.lead_most_ns, lead);
        if (judged)
            r.lead_judged_most_ns = std::max(r.lead_judged_most_ns, lead);
        if (!model_in(program.stopped, t, model_s))
            r.held_most = std::max(r.held_most, m.content);
    }
    r.written_after_stop = r.written;
    return r;
}
