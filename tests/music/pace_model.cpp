// The modelled devices and the run of the sound process's pacing against them.
#include "tests/music/pace_model.h"

#include "music/music_sound_loop.h"

#include <algorithm>

namespace {

// The demo's time to mix a tick after a request: the simulated clock moves on every write, so a
// pacing that never waits writes far ahead of every clock instead of for ever.
constexpr int64_t model_mix_ns = 20000;

// A device as the run goes: its buffer, its clock and what it has played.
struct model_state {
    const model_device &d;
    uint64_t content = 0;       // bytes in its buffer (a pipe: in the pipe)
    uint64_t gathered = 0;      // bytes in the layer before it
    uint64_t own_held = 0;      // bytes in a player's own buffer
    bool started = false;       // its clock starts at its first byte
    int64_t at_ns = 0;          // the time it has been brought to
    int64_t running_ns = 0;     // how long its clock has run
    uint64_t used = 0;          // bytes its clock has used: played, or silence for lack of bytes
    uint64_t played = 0;
    uint64_t silence = 0;
    uint32_t last_write = 0;
    int64_t last_write_ns = 0;  // when the last write ended
    size_t glitch_next = 0;
    uint64_t asks = 0;
    uint64_t seed = 12345;
    uint64_t taken = 0;         // bytes it has taken in all
    int64_t first_ns = -1;      // when it took its first byte
    // A clock answer: from clock_t0 on, what a clock that held clock_base then and was given
    // what the device took beyond clock_taken0 would hold.
    int64_t clock_t0 = -1, clock_base = 0;
    uint64_t clock_taken0 = 0;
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

// The layer before the card hands it the whole period it gathered, once it has room for it.
void model_hand_over(model_state &m, int64_t t)
{
    uint64_t g = m.d.gather;
    while (g > 0 && m.gathered == g && m.d.capacity - m.content >= g) {
        m.content += g;
        m.gathered = 0;
        if (!m.started) {
            m.started = true;
            m.at_ns = t;
        }
    }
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

// Its clock plays what is due from its buffer.
void model_play(model_state &m, uint64_t want)
{
    uint64_t &source = m.d.own > 0 ? m.own_held : m.content;
    while (want > 0) {
        uint64_t take = std::min(want, source);
        source -= take;
        m.played += take;
        want -= take;
        if (take == 0)
            break;
    }
    m.silence += want;
}

void model_advance(model_state &m, int64_t t)
{
    if (t <= m.at_ns)
        return;
    if (m.started && m.d.rate > 0) {
        m.running_ns += model_running(m.d, m.at_ns, t);
        uint64_t due = (uint64_t)music_pace_bytes_in(m.d.rate, m.running_ns);
        model_read(m, t);
        model_play(m, due - m.used);
        m.used = due;
    }
    m.at_ns = t;
    model_read(m, t);
}

uint64_t model_random(model_state &m, uint64_t below)
{
    m.seed = m.seed * 6364136223846793005u + 1442695040888963407u;
    return below == 0 ? 0 : (m.seed >> 33) % below;
}

// What the card counts that it holds: its buffer, what it played since its last step, and what
// it played since the position it reads.
int64_t model_counted(const model_state &m, int64_t t)
{
    uint64_t held = m.content;
    if (m.d.step > 0)
        held += m.played % m.d.step;
    if (m.d.stale_ns > 0 && held > 0)
        held += (uint64_t)music_pace_bytes_in(m.d.rate, std::min(t - m.last_write_ns, m.d.stale_ns));
    return (int64_t)held;
}

int64_t model_answer_now(model_state &m, int64_t t)
{
    m.asks++;
    if (m.glitch_next < m.d.glitches.size() && m.d.glitches[m.glitch_next].first <= t)
        return m.d.glitches[m.glitch_next++].second == model_glitch::zero ? 0 : m.last_write;
    int64_t held = model_counted(m, t);
    switch (m.d.answer) {
    case model_answer::none:
        return -1;
    case model_answer::truth:
        break;
    case model_answer::constant:
        return m.d.value;
    case model_answer::two_values:
        return m.asks % 2 ? m.d.value : m.d.value2;
    case model_answer::below:
        return (int64_t)model_random(m, (uint64_t)m.d.value);
    case model_answer::noise:
        return (int64_t)model_random(m, (uint64_t)(held + m.d.value));
    case model_answer::clock:
        if (t < m.d.clock_from_ns)
            break;
        if (m.clock_t0 < 0) {
            m.clock_t0 = std::max(t, m.first_ns);
            m.clock_base = m.d.clock_from_ns > 0 ? held : 0;
            m.clock_taken0 = m.d.clock_from_ns > 0 ? m.taken : 0;
        }
        return std::max<int64_t>(0, m.clock_base + (int64_t)(m.taken - m.clock_taken0) -
                                        music_pace_bytes_in((uint64_t)m.d.value, t - m.clock_t0));
    }
    for (const model_span &z : m.d.zeros)
        if (t >= z.from_ns && t < z.to_ns)
            return 0;
    if (m.d.scale_at_ns >= 0 && t >= m.d.scale_at_ns)
        held = (int64_t)((uint64_t)held * m.d.scale_num / m.d.scale_den);
    bool later = m.d.latency_at_ns >= 0 && t >= m.d.latency_at_ns;
    int64_t latency = (int64_t)(later ? m.d.latency2 : m.d.latency);
    if (m.d.creep_per_s != 0) {
        int64_t since = m.d.creep_step_ns > 0 ? t / m.d.creep_step_ns * m.d.creep_step_ns : t;
        int64_t creep = m.d.creep_per_s * (since / model_ms) / 1000;
        if (m.d.creep_most > 0)
            creep = std::min(creep, m.d.creep_most);
        latency = std::max<int64_t>(0, latency + creep);
    }
    return held + latency;
}

bool model_gone(const model_device &d, int64_t t)
{
    return d.leaves_ns >= 0 && t >= d.leaves_ns;
}

// Puts what it can of left bytes into the device at t.
void model_put(model_state &m, uint64_t &left, int64_t t)
{
    if (m.d.gather > 0) {
        model_hand_over(m, t);
        while (left > 0) {
            uint64_t put = std::min(left, m.d.gather - m.gathered);
            m.gathered += put;
            left -= put;
            model_hand_over(m, t);
            if (put == 0)
                break;
        }
        return;
    }
    uint64_t room = m.d.capacity == model_no_end ? UINT64_MAX : m.d.capacity - m.content;
    uint64_t put = std::min(room, left);
    if (put > 0 && !m.started) {
        m.started = true;
        m.at_ns = t;
    }
    m.content += put;
    left -= put;
}

// Writes length bytes at t, blocking while the device takes nothing (until the run's end at the
// latest); the time the write ended, or minus the time it failed because the reader had gone.
int64_t model_write(model_state &m, int64_t t, uint32_t length, int64_t end_ns)
{
    if (m.first_ns < 0)
        m.first_ns = t;
    m.taken += length;
    uint64_t left = length;
    for (;;) {
        if (model_gone(m.d, t))
            return -t;
        model_put(m, left, t);
        model_read(m, t);
        // A write that completes a period waits until the layer has handed it to the card.
        bool period_waits = m.d.gather > 0 && m.gathered == m.d.gather;
        if ((left == 0 && !period_waits) || t >= end_ns)
            break;
        t += model_ms;
        model_advance(m, t);
    }
    m.last_write = length;
    m.last_write_ns = t;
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

namespace {

// One run: the device, the program's side of it and what is measured, behind the sound
// process's loop.
struct model_run_state {
    model_state m;
    const model_program &program;
    int64_t judge_from_ns;
    model_result r;
    std::vector<uint8_t> tick;
    int64_t tick_ns = 0;
    int64_t t = 0;
    size_t stop_next = 0;
    int64_t first_ns = -1;
    int64_t last_answer = 0;
    int64_t steady_ask = -1;    // an ask of this wait whose answer had not fallen
    bool gone = false;
    bool over = false;          // the run's end, or the pacing ran away

    // Brings the device to `to`, the program stopped or not; its silence counts outside the
    // program's stops and the second after each.
    void bring(int64_t to)
    {
        uint64_t before = m.silence;
        model_advance(m, to);
        r.silence_all += m.silence - before;
        if (!model_in(program.stopped, to, model_s))
            r.silence += m.silence - before;
    }
    // A stop of the program that begins by `until`: the process resumes at its end.
    int64_t stopped_by(int64_t until)
    {
        if (stop_next >= program.stopped.size() || program.stopped[stop_next].from_ns > until)
            return until;
        const model_span &s = program.stopped[stop_next++];
        bring(s.from_ns);
        bring(s.to_ns);
        r.held_resumed_least = std::min(r.held_resumed_least, m.content + m.gathered);
        return std::max(until, s.to_ns);
    }
    // The song against the clock, from the first write on.
    int64_t lead_at(int64_t at) const
    {
        return music_pace_ns_for(program.rate, (int64_t)r.written) - model_running(m.d, first_ns, at);
    }
    void judge_least(int64_t at)
    {
        if (first_ns >= 0 && at >= judge_from_ns && !model_in(program.stopped, at, model_s)) {
            r.lead_least_ns = std::min(r.lead_least_ns, lead_at(at));
            r.held_least = std::min(r.held_least, m.content + m.gathered);
        }
    }
};

model_run_state &run_of(void *ctx)
{
    return *(model_run_state *)ctx;
}

int64_t run_clock(void *ctx)
{
    model_run_state &s = run_of(ctx);
    s.t = s.stopped_by(s.t);
    s.bring(s.t);
    return s.t;
}

// An ask whose answer did not fall from the one before (in this wait or the one before) must
// not be followed within a tick by another ask of the same wait.
int64_t run_ask(void *ctx)
{
    model_run_state &s = run_of(ctx);
    int64_t answer = model_answer_now(s.m, s.t);
    s.r.asks++;
    if (s.steady_ask >= 0 && s.t - s.steady_ask < s.tick_ns)
        s.r.eager_asks++;
    s.steady_ask = answer >= 0 && answer >= s.last_answer ? s.t : -1;
    if (answer >= 0)
        s.last_answer = answer;
    return answer;
}

// Asked at every turn of the wait: the run's end ends the wait too.
bool run_gone(void *ctx)
{
    model_run_state &s = run_of(ctx);
    if (s.over)
        return true;
    s.judge_least(s.t);
    s.gone = model_gone(s.m.d, s.t);
    return s.gone;
}

music_pace_grant run_grant(void *ctx)
{
    return run_of(ctx).m.d.grant;
}

void run_sleep_until(void *ctx, int64_t wake_ns)
{
    model_run_state &s = run_of(ctx);
    s.t = s.stopped_by(wake_ns);
    if (s.t >= s.program.run_ns)
        s.over = true;
}

// The request: the demo mixes a tick.
bool run_request(void *ctx, const uint8_t **data, uint32_t *length)
{
    model_run_state &s = run_of(ctx);
    if (s.over || s.t >= s.program.run_ns)
        return false;
    if (s.gone) {
        s.r.gone_seen_ns = s.t;
        return false;
    }
    s.steady_ask = -1;
    s.t += model_mix_ns;
    s.bring(s.t);
    *data = s.tick.data();
    *length = (uint32_t)s.tick.size();
    return true;
}

// A blocking write of the whole tick (until the run's end at the latest).
int64_t run_write(void *ctx, const uint8_t *, uint32_t length)
{
    model_run_state &s = run_of(ctx);
    int64_t t = model_write(s.m, s.t, length, s.program.run_ns);
    if (t < 0) {
        s.r.gone_seen_ns = -t;
        return -1;
    }
    s.t = t;
    if (s.first_ns < 0)
        s.first_ns = t;
    s.r.written += length;
    if (s.m.d.stops_ns >= 0 && t < s.m.d.stops_ns)
        s.r.written_at_stop = s.r.written;
    int64_t lead = s.lead_at(t);
    s.r.lead_most_ns = std::max(s.r.lead_most_ns, lead);
    if (t >= s.judge_from_ns && !model_in(s.program.stopped, t, model_s))
        s.r.lead_judged_most_ns = std::max(s.r.lead_judged_most_ns, lead);
    if (!model_in(s.program.stopped, t, model_s))
        s.r.held_most = std::max(s.r.held_most, s.m.content + s.m.gathered);
    // Ten seconds beyond every clock: the pacing holds nothing back.
    if (lead > 10 * model_s) {
        s.r.ran_away = true;
        s.over = true;
    }
    return length;
}

} // namespace

model_result model_run(const model_device &device, const model_program &program, int64_t judge_from_ns)
{
    model_run_state s{model_state{device}, program, judge_from_ns, {}, {}};
    s.tick.assign(program.tick, 0);
    s.tick_ns = music_pace_ns_for(program.rate, program.tick);
    const music_sound_io io = {&s, run_clock, run_ask, run_gone, run_grant, run_sleep_until, run_request, run_write};
    music_sound_loop(io, program.rate, device.fifo);
    if (!s.r.ran_away)
        s.judge_least(std::min(s.t, program.run_ns));
    s.r.written_after_stop = s.r.written;
    return s.r;
}

std::vector<int64_t> model_replay(const model_device &device, const std::vector<model_event> &events)
{
    model_state m{device};
    std::vector<int64_t> answers;
    // What the real device took and the model had no room for yet: it takes it as room comes.
    uint64_t left = 0;
    for (const model_event &e : events) {
        model_advance(m, e.t_ns);
        if (e.kind == model_event_kind::write) {
            left += e.done;
            model_put(m, left, e.t_ns);
            m.last_write_ns = e.t_ns;
        } else if (e.kind == model_event_kind::answer) {
            answers.push_back(model_answer_now(m, e.t_ns));
        }
    }
    return answers;
}
