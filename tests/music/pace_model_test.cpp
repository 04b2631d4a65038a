// The sound process's pacing against modelled devices on a simulated clock (pace_model.h):
// cards fast and slow, shallow and deep, that answer what they hold or nothing, that stand,
// answer wrong once or outlive a stop of the program; devices that take every byte whatever
// they answer; players reading a FIFO with buffers of their own, readers without a clock,
// readers that stop and readers that leave; at every rate and form the drivers are granted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "music/music_pace.h"
#include "tests/music/pace_model.h"

namespace {

// What a row must show.
enum class expect {
    follows,        // the device holds at most a third of a second and a tick (or its buffer)
                    // after every write, and its clock never plays silence
    fills,          // a slow card that says nothing of what it holds: the song runs ahead into
                    // its buffer until that blocks; never silence
    drifts_dry,     // a fast card that says nothing and never blocks: the song keeps real time,
                    // and the card plays silence by no more than its drift
    real_time,      // a device that takes every byte: from the first write never more than a
                    // third of a second and a tick ahead of real time, from 1 s on never behind
                    // by more than a tick
    cat,            // a FIFO read by a reader without a clock: two seconds first, as a player's
                    // own buffer may take, then real time from 3 s on
    reader_stops,   // the song stands with a reader that stops and stays
    reader_leaves,  // the wait ends within a second of the reader's leaving
};

struct pace_case {
    std::string name;
    model_device device;
    std::vector<model_span> stopped;    // the program is stopped
    expect e;
    // follows: bytes the device may hold beyond a third of a second and a tick. A card that
    // answers wrong once is counted at the asked rate until its next answer: a slow one plays
    // a tenth of a tick less meanwhile.
    uint64_t slack = 0;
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

model_device fifo_player(uint64_t rate, uint64_t pipe, uint64_t own)
{
    model_device d = card(rate, pipe, model_answer::truth);
    d.fifo = true;
    d.own = own;
    return d;
}

// Every row for a program that plays r bytes a second in ticks of tick bytes.
std::vector<pace_case> pace_cases(uint64_t r, uint32_t tick)
{
    std::vector<pace_case> rows;
    // A shallow card blocks before it holds a third of a second (the driver asks for two
    // fragments); a deep one holds three seconds.
    uint64_t shallow = std::max<uint64_t>(r / 8, 2 * tick), deep = 3 * r;
    int64_t lead = music_pace_bytes_in(r, music_lead_limit_ns);
    struct speed {
        const char *name;
        uint64_t permille;
    };
    const speed speeds[] = {{"exact", 1000}, {"fast_2pc", 1020}, {"fast_tenth", 1100},
                            {"slow_2pc", 980}, {"slow_tenth", 900}};
    for (const speed &s : speeds) {
        uint64_t rate = r * s.permille / 1000;
        std::string n = std::string("card_") + s.name;
        rows.push_back({n + "_shallow", card(rate, shallow, model_answer::truth), {}, expect::follows});
        rows.push_back({n + "_deep", card(rate, deep, model_answer::truth), {}, expect::follows});
        // A socket whose buffer never fills, as a sound server's wrapper has.
        rows.push_back({n + "_endless", card(rate, model_no_end, model_answer::truth), {}, expect::follows});
        rows.push_back({n + "_shallow_silent", card(rate, shallow, model_answer::none), {}, expect::follows});
        rows.push_back({n + "_deep_silent", card(rate, deep, model_answer::none), {},
                        s.permille > 1000   ? expect::drifts_dry
                        : s.permille < 1000 ? expect::fills
                                            : expect::follows});
    }
    const speed extremes[] = {speeds[0], speeds[2], speeds[4]};
    for (const speed &s : extremes) {
        uint64_t rate = r * s.permille / 1000;
        for (uint64_t capacity : {shallow, deep}) {
            std::string n = std::string("card_") + s.name + (capacity == deep ? "_deep" : "_shallow");
            for (int64_t stand_ms : {300, 1000, 3000}) {
                std::string how = "_stands_" + std::to_string(stand_ms) + "ms";
                model_device d = card(rate, capacity, model_answer::truth);
                d.stands = {{0, stand_ms * model_ms}};
                rows.push_back({n + how + "_at_start", d, {}, expect::follows});
                d.stands = {{3 * model_s, 3 * model_s + stand_ms * model_ms}};
                rows.push_back({n + how + "_at_3s", d, {}, expect::follows});
            }
            for (int64_t stop_s : {1, 60, 86400}) {
                std::vector<model_span> stop = {{10 * model_s, (10 + stop_s) * model_s}};
                std::string how = "_program_stopped_" + std::to_string(stop_s) + "s";
                rows.push_back({n + how, card(rate, capacity, model_answer::truth), stop, expect::follows});
                if (s.permille == 1000)
                    rows.push_back({n + "_silent" + how, card(rate, capacity, model_answer::none), stop,
                                    expect::follows});
            }
        }
        std::string n = std::string("card_") + s.name + "_deep";
        model_device d = card(rate, deep, model_answer::truth);
        d.glitches = {{10 * model_s, model_glitch::zero}};
        rows.push_back({n + "_answers_0_once", d, {}, expect::follows, tick / 8});
        d.glitches = {{20 * model_s, model_glitch::last_write}};
        rows.push_back({n + "_answers_its_last_write_once", d, {}, expect::follows, tick / 8});
        d.glitches = {{1 * model_s, model_glitch::zero}, {5 * model_s, model_glitch::last_write},
                      {5 * model_s + 50 * model_ms, model_glitch::zero}};
        rows.push_back({n + "_answers_wrong_again_and_again", d, {}, expect::follows, tick / 8});
    }
    // Devices that take every byte at once (a file, /dev/null), whatever they answer.
    struct sink {
        const char *name;
        model_answer answer;
        int64_t constant;
    };
    const sink sinks[] = {{"nothing", model_answer::none, 0},
                          {"0", model_answer::constant, 0},
                          {"just_under_a_third", model_answer::constant, lead - 1},
                          {"just_over_a_third", model_answer::constant, lead + 1},
                          {"100000000", model_answer::constant, 100000000}};
    for (const sink &s : sinks) {
        model_device d = card(0, model_no_end, s.answer);
        d.constant = s.constant;
        rows.push_back({std::string("takes_everything_answers_") + s.name, d, {}, expect::real_time});
    }
    model_device plus_third = card(r, model_no_end, model_answer::truth_plus_third);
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
    int64_t ahead_most_ns = music_pace_ns_for(r, lead + tick) + model_ms;
    for (const pace_case &c : pace_cases(r, tick)) {
        SCOPED_TRACE(c.name);
        model_program program{r, tick, run_ns, c.stopped};
        if (!c.stopped.empty())
            program.run_ns += c.stopped.back().to_ns - c.stopped.back().from_ns;
        int64_t judge_from = c.e == expect::cat ? 3 * model_s : model_s;
        model_result res = model_run(c.device, program, judge_from);
        std::string seen = " (held at most " + std::to_string(res.held_most) + " B, " +
                           std::to_string(res.silence) + " B of silence, ahead of real time " +
                           std::to_string(res.lead_most_ns / model_ms) + " ms at most, " +
                           std::to_string(res.lead_least_ns / model_ms) + " ms at least; " +
                           std::to_string(res.written) + " B written, " + std::to_string(res.asks) + " asks)";
        EXPECT_EQ(res.eager_asks, 0) << "asked again within a tick a device that did not fall" << seen;
        uint64_t held_bound = std::min<uint64_t>(c.device.capacity, (uint64_t)lead + tick);
        switch (c.e) {
        case expect::follows:
            EXPECT_LE(res.held_most, held_bound + c.slack) << "the song ran ahead of the device" << seen;
            EXPECT_EQ(res.silence, 0u) << "the device ran dry" << seen;
            EXPECT_GT(res.written, (uint64_t)r * 50) << seen;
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
