// The sound process's pacing against modelled devices on a simulated clock (pace_model.h):
// cards fast and slow, shallow and deep, that answer what they hold or nothing, that stand,
// answer wrong once or outlive a stop of the program; devices that take every byte whatever
// they answer; players reading a FIFO with buffers of their own, readers without a clock,
// readers that stop and readers that leave; at every rate and form the drivers are granted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "music/music_pace.h"
#include "tests/music/pace_model.h"

namespace {

// What a row must show.
enum class expect {
    follows,        // the device truly holds at most a third of a second, a tick and the row's
                    // extra (or its buffer) after every write, and its clock never plays silence
    fills,          // a slow card that says nothing of what it holds: the song runs ahead into
                    // its buffer until that blocks; never silence
    drifts_dry,     // a fast card that says nothing and never blocks: the song keeps real time,
                    // and the card plays silence by no more than its drift
    real_time,      // a device that takes every byte: from the first write never more than a
                    // third of a second, a tick and a period ahead of real time, from 1 s on
                    // never behind by more than a tick
    cat,            // a FIFO read by a reader without a clock: two seconds first, as a player's
                    // own buffer may take, then real time from 3 s after it starts reading
    reader_stops,   // the song stands with a reader that stops and stays
    reader_leaves,  // the wait ends within a second of the reader's leaving
    fed,            // a card that stands for good is still given a tick every 0.7 s or so
    bounded,        // a device whose answers the song can follow only in part: the song goes
                    // on (at least half the asked rate), the device holds at most the lead limit,
                    // a tick and the row's extra, and its clock plays at most the row's silence
};

struct pace_case {
    std::string name;
    model_device device;
    std::vector<model_span> stopped;    // the program is stopped
    expect e;
    // follows: bytes the device may hold beyond a third of a second and a tick. A card that
    // answers wrong once is counted at the asked rate until its next answer: a slow one plays
    // a tenth of a tick less meanwhile. A card whose answer strays from what it holds by a
    // period (a layer that gathers, steps) holds up to a period more.
    uint64_t extra = 0;
    int64_t idle_ns = 0;                // cat: the reader takes nothing before this
    bool never_dry = false;             // follows: no silence at all, not even in the program's
                                        // stops and the second after each
    uint64_t silence_most = 0;          // bounded: bytes of silence its clock may play
    int64_t run_s = 60;                 // how long the run lasts, the program's stops aside
    int64_t ahead_periods = 1;          // periods the song may be ahead of real time beyond the
                                        // lead limit and a tick
    // follows: the least it must hold at an ask from 2 s on, and when the program goes on after
    // each of its stops
    int64_t least_ns = 0;
};

struct program_case {
    const char *name;
    uint32_t hz;
    uint32_t frame;     // bytes a frame: 1 for 8-bit mono, 4 for 16-bit stereo
};

void PrintTo(const program_case &p, std::ostream *os)
{
    *os << p.name;
}

constexpr int64_t run_ns = 60 * model_s;

model_device card(uint64_t rate, uint64_t capacity, model_answer answer)
{
    model_device d;
    d.rate = rate;
    d.capacity = capacity;
    d.answer = answer;
    return d;
}

// A card's buffer of fragments as the driver was granted them: poll calls it writable when a
// fragment is free.
model_device granted(model_device d, uint64_t fragment, uint64_t fragments)
{
    d.grant = {(int64_t)fragment, (int64_t)fragments};
    return d;
}

// An HD Audio card through the kernel's OSS layer, as tests/music/devices/ shows it: 22,050
// bytes a second played for 21,700 granted, a buffer of 8,192 bytes fed whole periods of 4,096,
// and an answer that reads the position as it was 0.4 ms before unless a write has just brought
// it up to date: between two asks with no write between, the answer falls at 21,900 bytes a
// second, not 22,050.
model_device hd_audio_oss_card()
{
    model_device d = granted(card(22050, 8192, model_answer::truth), 4096, 2);
    d.gather = 4096;
    d.stale_ns = 400000;
    return d;
}

model_device fifo_player(uint64_t rate, uint64_t pipe, uint64_t own)
{
    model_device d = card(rate, pipe, model_answer::truth);
    d.fifo = true;
    d.own = own;
    return d;
}

struct speed {
    const char *name;
    uint64_t permille;
};
const speed speeds[] = {{"exact", 1000}, {"fast_2pc", 1020}, {"fast_tenth", 1100}, {"slow_2pc", 980}, {"slow_tenth", 900}};
const speed extremes[] = {speeds[0], speeds[2], speeds[4]};

// What a card that stands for stand_ns is given meanwhile: a tick each time a clock at half the
// asked rate would have played the lead limit and a tick, whatever the card answers.
uint64_t stand_extra(uint64_t r, uint32_t tick, int64_t stand_ns)
{
    int64_t each_ns = music_pace_ns_for(r / 2, music_pace_bytes_in(r, music_lead_limit_ns) + tick);
    return (uint64_t)tick * (uint64_t)(stand_ns / each_ns + 1);
}

// The rows of cards that are exact, a tenth fast and a tenth slow, that stand a second at 3 s,
// and whose program is stopped a second and a minute, each made by make(rate).
template <class Make>
void card_variants(std::vector<pace_case> &rows, const std::string &name, uint64_t r, uint32_t tick, uint64_t extra,
                   Make make)
{
    for (const speed &s : extremes)
        rows.push_back({"card_" + std::string(s.name) + "_" + name, make(r * s.permille / 1000), {}, expect::follows,
                        extra});
    model_device d = make(r);
    d.stands = {{3 * model_s, 4 * model_s}};
    rows.push_back({"card_exact_" + name + "_stands_1000ms_at_3s", d, {}, expect::follows,
                    extra + stand_extra(r, tick, model_s)});
    for (int64_t stop_s : {1, 60})
        rows.push_back({"card_exact_" + name + "_program_stopped_" + std::to_string(stop_s) + "s", make(r),
                        {{10 * model_s, (10 + stop_s) * model_s}}, expect::follows, extra});
}

// Every row for a program that plays r bytes a second in ticks of tick bytes.
std::vector<pace_case> pace_cases(uint64_t r, uint32_t tick)
{
    std::vector<pace_case> rows;
    // A shallow card blocks before it holds a third of a second (the driver asks for two
    // fragments); a deep one holds three seconds in fragments of a sixteenth.
    uint64_t shallow = std::max<uint64_t>(r / 8, 2 * tick), deep = 3 * r;
    int64_t lead = music_pace_bytes_in(r, music_lead_limit_ns);
    uint64_t eighth = r / 8;
    auto shallow_card = [&](uint64_t rate, model_answer a) { return granted(card(rate, shallow, a), shallow / 2, 2); };
    auto deep_card = [&](uint64_t rate, model_answer a) { return granted(card(rate, deep, a), r / 16, 48); };
    for (const speed &s : speeds) {
        uint64_t rate = r * s.permille / 1000;
        std::string n = std::string("card_") + s.name;
        rows.push_back({n + "_shallow", shallow_card(rate, model_answer::truth), {}, expect::follows});
        rows.push_back({n + "_deep", deep_card(rate, model_answer::truth), {}, expect::follows});
        // A socket whose buffer never fills, as a sound server's wrapper has.
        rows.push_back({n + "_endless", card(rate, model_no_end, model_answer::truth), {}, expect::follows});
        rows.push_back({n + "_shallow_silent", shallow_card(rate, model_answer::none), {}, expect::follows});
        rows.push_back({n + "_deep_silent", deep_card(rate, model_answer::none), {},
                        s.permille > 1000   ? expect::drifts_dry
                        : s.permille < 1000 ? expect::fills
                                            : expect::follows});
    }
    for (const speed &s : extremes) {
        uint64_t rate = r * s.permille / 1000;
        for (bool is_deep : {false, true}) {
            std::string n = std::string("card_") + s.name + (is_deep ? "_deep" : "_shallow");
            auto make = [&](model_answer a) { return is_deep ? deep_card(rate, a) : shallow_card(rate, a); };
            for (int64_t stand_ms : {300, 1000, 3000}) {
                std::string how = "_stands_" + std::to_string(stand_ms) + "ms";
                model_device d = make(model_answer::truth);
                d.stands = {{0, stand_ms * model_ms}};
                uint64_t extra = stand_extra(r, tick, stand_ms * model_ms);
                rows.push_back({n + how + "_at_start", d, {}, expect::follows, extra});
                d.stands = {{3 * model_s, 3 * model_s + stand_ms * model_ms}};
                rows.push_back({n + how + "_at_3s", d, {}, expect::follows, extra});
            }
            for (int64_t stop_s : {1, 60, 86400}) {
                std::vector<model_span> stop = {{10 * model_s, (10 + stop_s) * model_s}};
                std::string how = "_program_stopped_" + std::to_string(stop_s) + "s";
                rows.push_back({n + how, make(model_answer::truth), stop, expect::follows});
                if (s.permille == 1000)
                    rows.push_back({n + "_silent" + how, make(model_answer::none), stop, expect::follows});
            }
        }
        std::string n = std::string("card_") + s.name + "_deep";
        model_device d = deep_card(rate, model_answer::truth);
        d.glitches = {{10 * model_s, model_glitch::zero}};
        rows.push_back({n + "_answers_0_once", d, {}, expect::follows, tick / 8});
        d.glitches = {{20 * model_s, model_glitch::last_write}};
        rows.push_back({n + "_answers_its_last_write_once", d, {}, expect::follows, tick / 8});
        d.glitches = {{1 * model_s, model_glitch::zero}, {5 * model_s, model_glitch::last_write},
                      {5 * model_s + 50 * model_ms, model_glitch::zero}};
        rows.push_back({n + "_answers_wrong_again_and_again", d, {}, expect::follows, tick / 8});
    }
    // Cards whose answer counts a latency of their own beyond what they hold.
    for (int64_t latency_ms : {100, 500, 1000, 2000}) {
        uint64_t latency = (uint64_t)music_pace_bytes_in(r, latency_ms * model_ms);
        std::string n = "latency_" + std::to_string(latency_ms) + "ms";
        card_variants(rows, n + "_deep", r, tick, 0, [&](uint64_t rate) {
            model_device d = deep_card(rate, model_answer::truth);
            d.latency = latency;
            return d;
        });
        model_device d = card(r, model_no_end, model_answer::truth);
        d.latency = latency;
        rows.push_back({"card_exact_" + n + "_endless", d, {}, expect::follows});
    }
    // A latency that grows or shrinks at 20 s: a shrinking one reads as a card that played the
    // difference at once, which the floor bounds.
    for (auto change : {std::pair<int64_t, int64_t>{100, 1000}, std::pair<int64_t, int64_t>{1000, 100}}) {
        model_device d = deep_card(r, model_answer::truth);
        d.latency = (uint64_t)music_pace_bytes_in(r, change.first * model_ms);
        d.latency_at_ns = 20 * model_s;
        d.latency2 = (uint64_t)music_pace_bytes_in(r, change.second * model_ms);
        rows.push_back({"card_exact_deep_latency_" + std::to_string(change.first) + "ms_then_" +
                            std::to_string(change.second) + "ms",
                        d, {}, expect::follows, eighth});
    }
    // Cards behind a layer that gathers whole periods and answers without them: the fragments
    // the drivers ask for, the 4,096 bytes a kernel's OSS layer hands a card, up to half a
    // second; the card's buffer is two periods.
    for (uint64_t period : {(uint64_t)2048, (uint64_t)4096, (uint64_t)8192, r / 4, r / 2}) {
        if (period > r / 2)
            continue;
        card_variants(rows, "gathers_" + std::to_string(period), r, tick, std::max(period, eighth), [&](uint64_t rate) {
            model_device d = granted(card(rate, 2 * period, model_answer::truth), period, 2);
            d.gather = period;
            return d;
        });
    }
    // Cards that count what they played in steps of up to half a second.
    for (uint64_t step : {r / 8, r / 4, r / 2}) {
        card_variants(rows, "deep_steps_" + std::to_string(step), r, tick, step, [&](uint64_t rate) {
            model_device d = granted(card(rate, deep, model_answer::truth), step, deep / step);
            d.step = step;
            return d;
        });
    }
    // The real card of tests/music/devices/, with the 8-bit driver: stopped 2 s, and delayed
    // 200 ms six times at its start, which it outlasts.
    if (r == 21700) {
        pace_case hd = {"card_hd_audio_oss", hd_audio_oss_card(), {}, expect::follows, 4096};
        hd.least_ns = 300 * model_ms;
        rows.push_back(hd);
        rows.push_back({"card_hd_audio_oss_program_stopped_2s", hd_audio_oss_card(),
                        {{10 * model_s, 12 * model_s}}, expect::follows, 4096});
        std::vector<model_span> delays;
        for (int64_t at_ms = 500; at_ms <= 3000; at_ms += 500)
            delays.push_back({at_ms * model_ms, (at_ms + 200) * model_ms});
        pace_case delayed = {"card_hd_audio_oss_delayed_200ms_six_times", hd_audio_oss_card(), delays, expect::follows,
                             4096, 0, true};
        delayed.least_ns = 100 * model_ms;
        rows.push_back(delayed);
    }
    // Cards whose answers lie.
    {
        model_device d = deep_card(r, model_answer::truth);
        d.scale_at_ns = 10 * model_s;
        d.scale_num = 3;
        rows.push_back({"card_exact_deep_answers_three_times_the_truth_from_10s", d, {}, expect::follows, eighth});
        d.scale_num = 1;
        d.scale_den = 2;
        rows.push_back({"card_exact_deep_answers_half_the_truth_from_10s", d, {}, expect::follows, eighth});
        // The floor starts anew after a stop of the program, and holds it again.
        rows.push_back({"card_exact_deep_answers_half_the_truth_from_10s_program_stopped_2s", d,
                        {{20 * model_s, 22 * model_s}}, expect::follows, eighth});
        d.scale_at_ns = 0;
        d.scale_den = 4;
        rows.push_back({"card_exact_deep_answers_a_quarter_of_the_truth", d, {}, expect::follows, eighth});
        model_device noise = deep_card(r, model_answer::noise);
        noise.value = (int64_t)r;
        rows.push_back({"card_exact_deep_answers_noise_up_to_the_truth_and_a_second", noise, {}, expect::follows, eighth});
    }
    // A latency that creeps up (as an adaptive link's or a sound server's after underruns),
    // rises in steps or to a bound, one that jumps by less than a period, one that shrinks. A
    // creeping one reads as a slower clock until the card runs dry and its answer rises while it
    // is given nothing: then it is a latency, and no answer makes the song stand.
    {
        struct creep {
            const char *name;
            int64_t per_s_ms, step_ms, most_ms;
            int64_t run_s;
            int64_t silence_ms;     // the silence its clock may play: it plays what it holds
                                    // before its answer rises while it is given nothing
        };
        const creep creeps[] = {{"creeps_10ms_a_second", 10, 0, 0, 300, 250},
                                {"creeps_1ms_a_second", 1, 0, 0, 400, 200},
                                {"rises_100ms_every_5s", 20, 5000, 0, 120, 0},
                                {"rises_to_400ms", 10, 0, 400, 60, 50},
                                {"shrinks_10ms_a_second_from_1s", -10, 0, 0, 100, 0}};
        for (const creep &c : creeps) {
            model_device d = deep_card(r, model_answer::truth);
            if (c.per_s_ms < 0)
                d.latency = (uint64_t)r;
            d.creep_per_s = music_pace_bytes_in(r, c.per_s_ms * model_ms);
            d.creep_step_ns = c.step_ms * model_ms;
            d.creep_most = music_pace_bytes_in(r, c.most_ms * model_ms);
            pace_case row = {std::string("card_exact_deep_latency_") + c.name, d, {}, expect::bounded};
            row.run_s = c.run_s;
            row.silence_most = (uint64_t)music_pace_bytes_in(r, c.silence_ms * model_ms);
            rows.push_back(row);
        }
        // Half-second fragments, and a latency that jumps by 400 ms at 20 s: less than a period.
        model_device d = granted(card(r, deep, model_answer::truth), r / 2, 6);
        d.latency_at_ns = 20 * model_s;
        d.latency2 = (uint64_t)music_pace_bytes_in(r, 400 * model_ms);
        rows.push_back({"card_exact_halfsecond_fragments_latency_jumps_400ms_at_20s", d, {}, expect::bounded, 0});
    }
    // Cards a tenth fast or slow that answer 0 for 3 s: counted at the asked rate meanwhile,
    // the slow one is given up to 0.3 s more, the fast one plays up to a second of silence.
    for (uint64_t permille : {900u, 1100u}) {
        model_device d = deep_card(r * permille / 1000, model_answer::truth);
        d.zeros = {{10 * model_s, 13 * model_s}};
        pace_case row = {std::string("card_") + (permille > 1000 ? "fast" : "slow") + "_tenth_deep_answers_0_for_3s", d,
                         {}, expect::bounded, eighth + (uint64_t)music_pace_bytes_in(r, 300 * model_ms)};
        row.silence_most = r;
        rows.push_back(row);
    }
    // Cards a tenth fast that count in steps of a quarter and half a second and say nothing of
    // their fragments, steps longer than the period they are judged by: the play a standing
    // claim hid and the largest step keep their claims a clock's, and the quarter never runs
    // dry. The half stands at its start while it plays out less than a step, until the deadline
    // has given it a step to fall by: some 6 s of silence, all in its first seconds.
    for (uint64_t step : {r / 4, r / 2}) {
        model_device d = card(r * 11 / 10, deep, model_answer::truth);
        d.step = step;
        pace_case row = {"card_fast_tenth_deep_steps_" + std::to_string(step) + "_no_grant", d, {}, expect::bounded, step};
        row.silence_most = step == r / 4 ? 0 : r * 13 / 2;
        rows.push_back(row);
    }
    // Cards that answer nothing and block within the lead limit (three fragments of a tenth of a
    // second), 1.6 % and a tenth fast.
    for (uint64_t permille : {1016u, 1100u})
        rows.push_back({"card_fast_" + std::to_string(permille - 1000) + "permille_blocks_within_the_lead_silent",
                        granted(card(r * permille / 1000, 3 * (r / 10), model_answer::none), r / 10, 3), {},
                        expect::follows});
    // A deep card that stands for good from its start, answering what it holds: whatever it
    // answers, it is written again as a clock at half the asked rate would need.
    {
        model_device d = deep_card(r, model_answer::truth);
        d.stands = {{0, 1000 * model_s}};
        rows.push_back({"card_exact_deep_stands_for_good", d, {}, expect::fed});
    }
    // A deep card that answers a constant: never a clock's.
    {
        model_device d = deep_card(r, model_answer::constant);
        d.value = tick;
        rows.push_back({"card_exact_deep_answers_a_constant_tick", d, {}, expect::follows});
    }
    // Devices that take every byte at once (a file, /dev/null), whatever they answer.
    struct sink {
        const char *name;
        model_answer answer;
        int64_t value, value2;
    };
    const sink sinks[] = {{"nothing", model_answer::none, 0, 0},
                          {"0", model_answer::constant, 0, 0},
                          {"just_under_a_third", model_answer::constant, lead - 1, 0},
                          {"just_over_a_third", model_answer::constant, lead + 1, 0},
                          {"100000000", model_answer::constant, 100000000, 0},
                          {"0_and_a_sixth_in_turn", model_answer::two_values, 0, lead / 2},
                          {"a_third_and_a_half_in_turn", model_answer::two_values, lead, 3 * lead / 2},
                          {"100000000_and_one_more_in_turn", model_answer::two_values, 100000000, 100000001},
                          {"anything_below_a_third", model_answer::below, lead, 0}};
    for (const sink &s : sinks) {
        model_device d = card(0, model_no_end, s.answer);
        d.value = s.value;
        d.value2 = s.value2;
        rows.push_back({std::string("takes_everything_answers_") + s.name, d, {}, expect::real_time});
    }
    model_device fast_liar = card(0, model_no_end, model_answer::clock);
    fast_liar.value = (int64_t)(r * 12 / 10);
    pace_case fast_row = {"takes_everything_answers_as_a_clock_1_2_times_fast", fast_liar, {}, expect::real_time};
    fast_row.ahead_periods = 2;
    rows.push_back(fast_row);
    // A card that answers the truth for 30 s and from then on as a clock 1.2 times fast: the
    // claims are judged against one a second or two old, not only against those of its start,
    // so it holds no more than two periods and a tick beyond the lead limit.
    model_device late_liar = card(r, model_no_end, model_answer::clock);
    late_liar.value = (int64_t)(r * 12 / 10);
    late_liar.clock_from_ns = 30 * model_s;
    pace_case late_row = {"card_exact_endless_answers_as_a_clock_1_2_times_fast_from_30s", late_liar, {},
                          expect::follows, 2 * eighth + tick};
    rows.push_back(late_row);
    for (uint64_t fragment : {(uint64_t)1, (uint64_t)256, r / 16}) {
        model_device d = card(0, model_no_end, model_answer::none);
        d.grant = {(int64_t)fragment, 2};
        rows.push_back({"takes_everything_granted_2_fragments_of_" + std::to_string(fragment), d, {}, expect::real_time});
    }
    model_device plus_third = card(r, model_no_end, model_answer::truth);
    plus_third.latency = (uint64_t)lead;
    rows.push_back({"takes_everything_answers_the_truth_and_a_third", plus_third, {}, expect::real_time});
    // Players reading a FIFO, 1.6 % fast, with buffers of their own up to two seconds.
    uint64_t player_rate = r * 1016 / 1000;
    for (uint64_t pipe : {65536u, 8192u})
        for (int64_t own_ms : {0, 125, 500, 1000, 2000})
            rows.push_back({"fifo_" + std::to_string(pipe) + "_player_fast_own_" + std::to_string(own_ms) + "ms",
                            fifo_player(player_rate, pipe, (uint64_t)music_pace_bytes_in(r, own_ms * model_ms)), {},
                            expect::follows});
    rows.push_back({"fifo_player_exact", fifo_player(r, 65536, 0), {}, expect::follows});
    rows.push_back({"fifo_player_slow_2pc", fifo_player(r * 98 / 100, 65536, 0), {}, expect::follows});
    rows.push_back({"fifo_read_by_cat", fifo_player(0, 65536, 0), {}, expect::cat});
    for (int64_t idle_s : {10, 100}) {
        model_device d = fifo_player(0, 65536, 0);
        d.stands = {{0, idle_s * model_s}};
        rows.push_back({"fifo_read_by_cat_after_" + std::to_string(idle_s) + "s_idle", d, {}, expect::cat, 0,
                        idle_s * model_s});
    }
    model_device stops = fifo_player(player_rate, 65536, 0);
    stops.stops_ns = 10 * model_s;
    rows.push_back({"fifo_reader_stops", stops, {}, expect::reader_stops});
    stops.stops_ns = 3 * model_s;
    stops.leaves_ns = 4 * model_s;
    rows.push_back({"fifo_reader_stops_then_leaves", stops, {}, expect::reader_leaves});
    model_device leaves = fifo_player(0, 65536, 0);
    leaves.leaves_ns = 1 * model_ms;
    rows.push_back({"fifo_reader_leaves_at_once", leaves, {}, expect::reader_leaves});
    return rows;
}

class PaceModel : public testing::TestWithParam<program_case> {};

TEST_P(PaceModel, DevicesAreFollowedOrHeldToRealTime)
{
    const program_case &p = GetParam();
    uint64_t r = (uint64_t)p.hz * p.frame;
    uint32_t tick = p.frame * (p.hz / 50);
    int64_t lead = music_pace_bytes_in(r, music_lead_limit_ns);
    int64_t tick_ns = music_pace_ns_for(r, tick);
    for (const pace_case &c : pace_cases(r, tick)) {
        SCOPED_TRACE(c.name);
        model_program program{r, tick, c.run_s * model_s + c.idle_ns, c.stopped};
        if (!c.stopped.empty())
            program.run_ns += c.stopped.back().to_ns - c.stopped.back().from_ns;
        int64_t judge_from = c.idle_ns + (c.e == expect::cat ? 3 * model_s : model_s);
        model_result res = model_run(c.device, program, judge_from);
        std::string seen = " (held at most " + std::to_string(res.held_most) + " B, at least " +
                           std::to_string(res.held_least) + " B, " + std::to_string(res.held_resumed_least) +
                           " B at least after a stop, " +
                           std::to_string(res.silence) + " B of silence, ahead of the clock " +
                           std::to_string(res.lead_most_ns / model_ms) + " ms at most, " +
                           std::to_string(res.lead_least_ns / model_ms) + " ms at least; " +
                           std::to_string(res.written) + " B written, " + std::to_string(res.asks) + " asks)";
        EXPECT_FALSE(res.ran_away) << "the pacing held nothing back" << seen;
        if (res.ran_away)
            continue;
        EXPECT_EQ(res.eager_asks, 0) << "asked again within a tick a device that did not fall" << seen;
        // Ahead of real time: a third of a second, a tick and the period by which an answer
        // may stray.
        int64_t period = music_pace_new(r, c.device.fifo, c.device.grant).period;
        int64_t ahead_most_ns = music_pace_ns_for(r, lead + tick + c.ahead_periods * period) + model_ms;
        uint64_t held_bound = std::min<uint64_t>(c.device.capacity + c.device.gather, (uint64_t)lead + tick + c.extra);
        switch (c.e) {
        case expect::follows:
            EXPECT_LE(res.held_most, held_bound) << "the song ran ahead of the device" << seen;
            EXPECT_EQ(c.never_dry ? res.silence_all : res.silence, 0u) << "the device ran dry" << seen;
            EXPECT_GT(res.written, (uint64_t)r * 50) << "the song did not go on" << seen;
            if (c.least_ns > 0) {
                EXPECT_GE(std::min(res.held_least, res.held_resumed_least),
                          (uint64_t)music_pace_bytes_in(c.device.rate, c.least_ns))
                    << "held too little" << seen;
            }
            break;
        case expect::bounded:
            EXPECT_LE(res.held_most, held_bound) << "the song ran ahead of the device" << seen;
            EXPECT_LE(res.silence, c.silence_most) << "the device ran dry" << seen;
            EXPECT_GT(res.written, (uint64_t)r * (uint64_t)c.run_s / 2) << "the song did not go on" << seen;
            break;
        case expect::fed:
            EXPECT_GE(res.written, (uint64_t)lead + 60 * (uint64_t)tick) << "the song stood" << seen;
            break;
        case expect::fills:
            EXPECT_LE(res.held_most, c.device.capacity) << seen;
            EXPECT_EQ(res.silence, 0u) << "the device ran dry" << seen;
            break;
        case expect::drifts_dry:
            EXPECT_LE(res.silence, (c.device.rate - r) * (run_ns / model_s) + tick) << seen;
            EXPECT_LE(res.lead_most_ns, ahead_most_ns) << seen;
            EXPECT_GE(res.lead_least_ns, -tick_ns) << seen;
            break;
        case expect::real_time:
            EXPECT_LE(res.lead_most_ns, ahead_most_ns) << "ran ahead of real time" << seen;
            EXPECT_GE(res.lead_least_ns, -tick_ns) << "stood or slowed" << seen;
            break;
        case expect::cat:
            EXPECT_LE(res.lead_most_ns, 2 * model_s + ahead_most_ns + 100 * model_ms) << seen;
            EXPECT_LE(res.lead_judged_most_ns, ahead_most_ns) << seen;
            EXPECT_GE(res.lead_least_ns, -tick_ns) << "stood or slowed" << seen;
            break;
        case expect::reader_stops:
            EXPECT_LE(res.written_after_stop - res.written_at_stop, (uint64_t)lead + tick)
                << "wrote on into a pipe nobody reads" << seen;
            EXPECT_EQ(res.gone_seen_ns, -1) << seen;
            break;
        case expect::reader_leaves:
            EXPECT_GE(res.gone_seen_ns, c.device.leaves_ns) << seen;
            EXPECT_LE(res.gone_seen_ns, c.device.leaves_ns + model_s) << seen;
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grants, PaceModel,
                         testing::Values(program_case{"8000_8bit", 8000, 1}, program_case{"21700_8bit", 21700, 1},
                                         program_case{"32000_8bit", 32000, 1}, program_case{"48000_8bit", 48000, 1},
                                         program_case{"96000_8bit", 96000, 1}, program_case{"8000_16bit", 8000, 4},
                                         program_case{"21700_16bit", 21700, 4}, program_case{"32000_16bit", 32000, 4},
                                         program_case{"48000_16bit", 48000, 4}, program_case{"96000_16bit", 96000, 4}),
                         [](const testing::TestParamInfo<program_case> &i) { return std::string(i.param.name); });

// The logs of what a real HD Audio card answered through the kernel's OSS layer (8-bit mono,
// 21,700 Hz granted and 22,050 played, a buffer of 8,192 bytes, periods of 4,096) and the
// modelled card that the rows above use for it, given the same writes at the same times.
std::vector<model_event> read_device_log(const std::string &name)
{
    std::vector<model_event> events;
    std::ifstream in(std::string(MUSIC_DEVICES_DIR) + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        double t;
        std::string kind, a, b;
        words >> t >> kind >> a >> b;
        model_event e = {(int64_t)std::llround(t * 1e9), model_event_kind::write, 0, 0, -1};
        if (kind == "write") {
            e.bytes = (uint32_t)std::stoul(a);
            e.done = (uint32_t)std::stoul(b);
        } else if (kind == "answer") {
            e.kind = model_event_kind::answer;
            e.answer = a == "none" ? -1 : std::stoll(a);
        } else {
            e.kind = kind == "stopped" ? model_event_kind::stopped : model_event_kind::continued;
        }
        events.push_back(e);
    }
    return events;
}

class RealCard : public testing::TestWithParam<const char *> {};

// Away from a stop of the program and from the real card running dry (its layer then starts
// the card anew in a way of its own, which the model does not copy), every modelled answer is
// within a period of the real one, and from 2 s on, between two answers with no write between,
// both fall at the same rate within 40 bytes a second; the first answer after the first whole
// period is that period in both.
TEST_P(RealCard, ModelledCardAnswersAsTheRealOne)
{
    std::vector<model_event> events = read_device_log(GetParam());
    ASSERT_GT(events.size(), 1000u) << "no log";
    std::vector<int64_t> modelled = model_replay(hd_audio_oss_card(), events);
    size_t k = 0, compared = 0;
    int64_t resumed_ns = -1, worst = 0, first_period_at = -1, last_answer = 0;
    bool stopped = false;
    // The answers last compared, and what both fell by, and over how long, with no write between.
    const model_event *before = nullptr;
    int64_t mine_before = 0, real_fell = 0, mine_fell = 0, fell_ns = 0;
    for (const model_event &e : events) {
        if (e.kind == model_event_kind::stopped)
            stopped = true;
        if (e.kind == model_event_kind::continued) {
            stopped = false;
            resumed_ns = e.t_ns;
        }
        if (e.kind != model_event_kind::answer) {
            before = nullptr;
            continue;
        }
        int64_t mine = modelled[k++];
        if (first_period_at < 0 && e.answer > 0) {
            first_period_at = e.t_ns;
            EXPECT_EQ(mine, e.answer) << "at " << e.t_ns / model_ms << " ms";
        }
        if (e.answer == 0 && last_answer > 0)
            resumed_ns = e.t_ns;
        if (e.answer >= 0)
            last_answer = e.answer;
        if (e.answer < 0 || stopped || (resumed_ns >= 0 && e.t_ns < resumed_ns + 2 * model_s)) {
            before = nullptr;
            continue;
        }
        compared++;
        worst = std::max(worst, std::abs(mine - e.answer));
        EXPECT_LE(std::abs(mine - e.answer), 4096) << "at " << e.t_ns / model_ms << " ms: " << mine << " for " << e.answer;
        // The card's first seconds aside, where its layer starts it in a way of its own.
        if (before && e.t_ns >= first_period_at + 2 * model_s) {
            real_fell += before->answer - e.answer;
            mine_fell += mine_before - mine;
            fell_ns += e.t_ns - before->t_ns;
        }
        before = &e;
        mine_before = mine;
    }
    EXPECT_GT(compared, 1000u);
    ASSERT_GT(fell_ns, model_s);
    double real_rate = (double)real_fell * model_s / (double)fell_ns;
    double mine_rate = (double)mine_fell * model_s / (double)fell_ns;
    EXPECT_NEAR(mine_rate, real_rate, 40) << "over " << fell_ns / model_ms << " ms";
    RecordProperty("worst", (int)worst);
}

INSTANTIATE_TEST_SUITE_P(Logs, RealCard, testing::Values("hda-oss-u8-start.log", "hda-oss-u8-stop.log"),
                         [](const testing::TestParamInfo<const char *> &i) {
                             return std::string(i.param).find("start") != std::string::npos ? "start" : "stop";
                         });

// Times and rates whose products overflow 64 bits: a day at 96,000 Hz 16-bit stereo.
TEST(PaceArithmetic, LongTimesAtHighRatesDoNotOverflow)
{
    const uint64_t rate = 96000 * 4;
    const int64_t day_ns = 86400 * model_s;
    EXPECT_EQ(music_pace_bytes_in(rate, day_ns), (int64_t)rate * 86400);
    EXPECT_EQ(music_pace_bytes_in(rate, day_ns + model_s / 2), (int64_t)rate * 86400 + (int64_t)rate / 2);
    EXPECT_EQ(music_pace_ns_for(rate, (int64_t)rate * 86400), day_ns);
    EXPECT_EQ(music_pace_ns_for(rate, 1), (model_s + (int64_t)rate - 1) / (int64_t)rate);
    EXPECT_EQ(music_pace_bytes_in(rate, -5), 0);
}

} // namespace
