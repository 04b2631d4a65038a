// The timeline against a scripted clock: limits, set-ups, bodies, arguments and exits.
#include <algorithm>
#include <gtest/gtest.h>

#include "runtime/demo.h"
#include "tests/runtime/fake_world.h"

using strings = std::vector<std::string>;

static const char results_tail[] = "   Myrsky\n\n";

// Index of the first log entry at or after `from` that equals s, or -1.
static long find_from(const strings &log, const std::string &s, size_t from = 0)
{
    auto it = std::find(log.begin() + (long)from, log.end(), s);
    return it == log.end() ? -1 : it - log.begin();
}

static bool starts_with(const std::string &s, const std::string &p)
{
    return s.compare(0, p.size(), p) == 0;
}

// One song row per tick from tick 1 on, through order 25 row 63, then frozen there.
static int32_t linear_pos(uint32_t t)
{
    if (t == 0)
        return -37;
    uint32_t row = std::min<uint32_t>(t - 1, 25 * 64 + 63);
    return (int32_t)(row / 64 * 100 + row % 64);
}

TEST(Timeline, FullShowRunsEveryPartThenStillWipeAndResults)
{
    fake_reset();
    fw.pos_at = linear_pos;
    std::string out;
    EXPECT_EQ(fake_run(&out), 0);
    ASSERT_GE(out.size(), sizeof results_tail - 1);
    EXPECT_EQ(out, std::string(demo_results_text) + "\n");

    // Set-up and tear-down calls of the whole show, in order.
    static const char *const lifecycle[] = {
        "fx_shadow_init", "fx_curtain_init", "fx_shadow_free", "fx_lattice_init", "fx_curtain_free",
        "fx_lattice_free", "fx_vortex_init", "fx_shatter_init", "fx_shatter_free", "fx_bounce_init",
        "fx_vortex_free", "fx_sprite_init", "fx_bounce_free", "fx_fire_init", "fx_sprite_free",
        "fx_orbit_init", "fx_balls_init", "fx_orbit_free", "fx_balls_free"};
    strings seen;
    for (const std::string &s : fw.log)
        if (starts_with(s, "fx_") && (s.ends_with("_init") || s.ends_with("_free")))
            seen.push_back(s);
    EXPECT_EQ(seen, strings(std::begin(lifecycle), std::end(lifecycle)));

    // Decodes of the show in order (start-up's two first).
    strings decodes;
    for (const std::string &s : fw.log)
        if (starts_with(s, "decode "))
            decodes.push_back(s);
    strings expected_decodes = {
        "decode pic_wipe1 M M", "decode pic_opening pic pal", "decode pic_wipe2 M M",
        "decode pic_title pic pal", "decode pic_wipe5 M M", "decode pic_wipe6 M M",
        "decode pic_credits pic pal", "decode pic_wipe1 M M", "decode pic_wipe3 M M",
        "decode pic_final pic pal", "decode pic_wipe5 M M"};
    EXPECT_EQ(decodes, expected_decodes);
}

TEST(Timeline, StillLasts280TicksAndClosingWipe256)
{
    fake_reset();
    fw.pos_at = linear_pos;
    fw.log_esc_polls = true;
    EXPECT_EQ(fake_run(nullptr), 0);
    long still = find_from(fw.log, "decode pic_final pic pal");
    ASSERT_GE(still, 0);
    // The still shows F1 once; the closing wipe shows one frame per tick for 256 ticks.
    EXPECT_EQ(fw.log[still + 1], "convert pic pal F1 76800");
    EXPECT_EQ(fw.log[still + 2], "show F1");
    long wipe = find_from(fw.log, "decode pic_wipe5 M M", still);
    ASSERT_GE(wipe, 0);
    // One frame per tick, levels 1 to 256: the pass that starts at t12 + 255 still runs.
    EXPECT_EQ(std::count(fw.log.begin() + wipe, fw.log.end(), "show F2"), 256);
    EXPECT_NE(find_from(fw.log, "wipe 1 M F1 F2 F2", wipe), -1);
    EXPECT_NE(find_from(fw.log, "wipe 256 M F1 F2 F2", wipe), -1);
    EXPECT_EQ(find_from(fw.log, "wipe 257 M F1 F2 F2", wipe), -1);
    // The still polls Esc once a tick for 280 ticks and draws nothing.
    EXPECT_EQ(wipe, still + 3 + 280);
    EXPECT_EQ(std::count(fw.log.begin() + still + 3, fw.log.begin() + wipe, "esc?"), 280);
}

TEST(Timeline, NegativePositionKeepsTheStartWait)
{
    fake_reset();
    fw.pos_at = [](uint32_t) { return -37; };
    fw.esc_now = [](const fake_world &w) { return w.ticks >= 500; };
    std::string out;
    EXPECT_EQ(fake_run(&out), 1);
    EXPECT_EQ(out, "Meinaan, sano.\n");
    EXPECT_EQ(find_from(fw.log, "wait"), -1);
}

TEST(Timeline, JumpFrom450To600RunsSetupsOfDAndEWithoutFrames)
{
    fake_reset();
    fw.pos_at = [](uint32_t t) { return t < 20 ? 450 : 600; };
    fw.esc_now = [](const fake_world &w) { return w.ticks >= 25; };
    std::string out;
    EXPECT_EQ(fake_run(&out), 1);
    EXPECT_EQ(out, "Me mukiis\n");   // the Esc lands in part F
    long d = find_from(fw.log, "fx_curtain_init");
    ASSERT_GE(d, 0);
    strings between(fw.log.begin() + d, fw.log.begin() + d + 5);
    strings expected = {"fx_curtain_init", "decode pic_wipe5 M M", "fx_shadow_free", "fx_lattice_init",
                        "fx_curtain_frame 6"};
    EXPECT_EQ(between, expected);
}

TEST(Timeline, PartHDoesNotWait)
{
    fake_reset();
    fw.pos_at = [](uint32_t t) { return t < 1 ? -37 : t < 2 ? 0 : 850; };
    fw.esc_now = [](const fake_world &w) { return w.ticks >= 10; };
    std::string out;
    EXPECT_EQ(fake_run(&out), 1);
    EXPECT_EQ(out, "Schn\xe4g\n");
    long h = find_from(fw.log, "decode pic_credits pic pal");
    ASSERT_GE(h, 0);
    strings body(fw.log.begin() + h + 1, fw.log.begin() + h + 4);
    strings expected = {"convert pic pal F2 76800", "fx_lattice_frame F1 2", "wipe 0 M F1 F2 F2"};
    EXPECT_EQ(body, expected);
    EXPECT_EQ(std::count(fw.log.begin() + h, fw.log.end(), "wait"), 0);
}

TEST(Timeline, PartUFlagSwitchesAt2400)
{
    fake_reset();
    // Part U from tick 2 on, the position one higher each tick: 2398 after the first wait.
    fw.pos_at = [](uint32_t t) { return t < 1 ? -37 : t < 2 ? 0 : (int32_t)(2395 + t); };
    fw.esc_now = [](const fake_world &w) { return w.ticks >= 7; };
    std::string out;
    EXPECT_EQ(fake_run(&out), 1);
    EXPECT_EQ(out, "P\xe5jerkele!\n");
    strings balls;
    for (const std::string &s : fw.log)
        if (starts_with(s, "fx_balls_frame"))
            balls.push_back(s.substr(s.rfind(' ') + 1));
    // Positions read after each wait: 2398, 2399, 2400, 2401, 2402.
    strings expected = {"0", "0", "1", "1", "1"};
    EXPECT_EQ(balls, expected);
}

// T times the double nearest 1/3, formed in extended precision and truncated.
static uint32_t curtain_reference(uint32_t t)
{
    return (uint32_t)((long double)t * (long double)(1.0 / 3.0));
}

TEST(Timeline, CurtainFrameNumberIsATickPastEachMultipleOfThree)
{
    fake_reset();
    // Part E, which shows the curtain alone, from tick 2 on.
    fw.pos_at = [](uint32_t t) { return t < 1 ? -37 : t < 2 ? 0 : 540; };
    fw.esc_now = [](const fake_world &w) { return w.ticks >= 8; };
    fake_run(nullptr);
    strings n;
    for (const std::string &s : fw.log)
        if (starts_with(s, "fx_curtain_frame"))
            n.push_back(s.substr(17));
    // Part E reads T after its wait: ticks 3 to 8.
    strings expected = {"0", "1", "1", "1", "2", "2"};
    EXPECT_EQ(n, expected);
    for (uint32_t t : {0u, 1u, 2u, 3u, 4u, 6u, 7u, 299u, 300u, 301u, 65535u, 3000000001u, 4294967295u})
        EXPECT_EQ(t == 0 ? 0 : (t - 1) / 3, curtain_reference(t)) << t;
}

// Holds the position at `pos` from tick 2 on (tick 1 plays row 0, which ends the start wait;
// a position above 500 there would keep it going) and sends Esc at tick 4. A negative
// position stays negative throughout.
static void hold_position_then_esc(int32_t pos)
{
    fake_reset();
    fw.pos_at = [pos](uint32_t t) { return pos < 0 ? pos : t < 1 ? -37 : t < 2 ? 0 : pos; };
    fw.esc_now = [](const fake_world &w) { return w.ticks >= 4; };
}

// One pass of each part's body, as the calls it makes (tick 2 onward, position held inside
// the part; set-ups ran at the jump).
struct body_case {
    const char *part;
    int32_t pos;
    strings pass;
};

void PrintTo(const body_case &c, std::ostream *os)
{
    *os << "part " << c.part << " at " << c.pos;
}

class TimelineBody : public testing::TestWithParam<body_case> {};

TEST_P(TimelineBody, RunsItsCallsInOrder)
{
    const body_case &c = GetParam();
    hold_position_then_esc(c.pos);
    fw.log_esc_polls = true;
    fake_run(nullptr);
    // The second pass of the part: between its last two Esc polls.
    long second = (long)(std::find(fw.log.rbegin(), fw.log.rend(), "esc?").base() - fw.log.begin()) - 1;
    ASSERT_GT(second, 0);
    long first = (long)(std::find(fw.log.rbegin() + (long)(fw.log.size() - second), fw.log.rend(), "esc?").base() -
                        fw.log.begin()) - 1;
    ASSERT_GE(first, 0);
    strings pass(fw.log.begin() + first + 1, fw.log.begin() + second);
    EXPECT_EQ(pass, c.pass) << c.part;
}

INSTANTIATE_TEST_SUITE_P(
    Runtime, TimelineBody,
    testing::Values(
        // Set-ups run at tick 2 (t_k = 2); the pass shown is the one that starts at tick 3.
        body_case{"A", 50, {"wait", "wipe 4 M F2 F1 F2", "show F2"}},
        body_case{"B", 150, {"convert pic pal F2 76800", "wait", "wipe 2 M F1 F2 F2", "show F2"}},
        body_case{"C", 300, {"fx_shadow_frame F1 2", "wait", "show F1"}},
        body_case{"D", 520, {"fx_shadow_frame F1 2", "fx_curtain_frame 0", "wait",
                             "wipe 2 M F1 curtain curtain", "show curtain"}},
        body_case{"E", 560, {"wait", "fx_curtain_frame 1", "show curtain"}},
        body_case{"F", 620, {"fx_curtain_frame 0", "fx_lattice_frame F1 3", "wait",
                             "xfade 2 curtain F1 curtain", "show curtain"}},
        body_case{"G", 700, {"fx_lattice_frame F1 3", "wait", "show F1"}},
        body_case{"H", 850, {"convert pic pal F2 76800", "fx_lattice_frame F1 3", "wipe 1 M F1 F2 F2",
                             "show F2"}},
        body_case{"I", 920, {}},
        body_case{"J", 1000, {"fx_vortex_frame 0.750000", "fx_shatter_frame vortex F2 10", "wait",
                              "show vortex"}},
        body_case{"K", 1100, {"wait", "fx_vortex_frame 1.000000", "show vortex"}},
        body_case{"L", 1210, {"fx_bounce_frame F1 1", "fx_vortex_frame 0.750000", "wait",
                              "wipe 2 M vortex F1 F2", "show F2"}},
        body_case{"M", 1300, {"fx_bounce_frame F1 1", "wait", "show F1"}},
        body_case{"N", 1420, {"fx_bounce_frame F1 1", "fx_sprite_frame 1 0", "wait",
                              "xfade 2 F1 sprite sprite", "show sprite"}},
        body_case{"O", 1450, {"wait", "fx_sprite_frame 2 0", "show sprite"}},
        body_case{"P", 1520, {"fx_sprite_frame 1 0", "fx_fire_frame pic+6400 1",
                              "convert pic firepal F1 76800", "wait", "xfade 2 sprite F1 F1", "show F1"}},
        body_case{"Q", 1600, {"fx_fire_frame pic+6400 1", "convert pic firepal F1 76800", "wait",
                              "show F1"}},
        body_case{"R", 1720, {"fx_fire_frame pic+6400 1", "convert pic firepal F1 76800",
                              "fx_orbit_frame F2 3", "wait", "xfade 2 F1 F2 F2", "show F2"}},
        body_case{"S", 1800, {"fx_orbit_frame F2 3", "wait", "show F2"}},
        body_case{"T", 1920, {"fx_orbit_frame F2 3", "fx_balls_frame 0 0", "wait", "wipe 2 M F2 balls balls",
                              "show balls"}},
        body_case{"U", 2000, {"wait", "fx_balls_frame 0 0", "show balls"}}),
    [](const testing::TestParamInfo<body_case> &i) { return std::string(i.param.part); });

// Esc in every part prints that part's farewell, byte for byte, and exits with 1.
struct farewell_case {
    const char *part;
    int32_t pos;
    const char *line;
};

void PrintTo(const farewell_case &c, std::ostream *os)
{
    *os << "part " << c.part << " at " << c.pos;
}

class TimelineFarewell : public testing::TestWithParam<farewell_case> {};

TEST_P(TimelineFarewell, EscPrintsTheFarewellAndExitsWithOne)
{
    const farewell_case &c = GetParam();
    hold_position_then_esc(c.pos);
    std::string out;
    EXPECT_EQ(fake_run(&out), 1);
    EXPECT_EQ(out, std::string(c.line) + "\n");
    size_t n = fw.log.size();
    ASSERT_GE(n, 3u);
    EXPECT_EQ(fw.log[n - 3], "music_stop");
    EXPECT_EQ(fw.log[n - 2], "vid_restore");
    EXPECT_EQ(fw.log[n - 1], "vid_close");
}

// The lines as ISO-8859-1 bytes: \xe4 is a-umlaut, \xe5 a-ring.
INSTANTIATE_TEST_SUITE_P(
    Runtime, TimelineFarewell,
    testing::Values(farewell_case{"start", -37, "Meinaan, sano."}, farewell_case{"A", 99, "Juu-sano."},
                    farewell_case{"B", 199, "Juu-pati."}, farewell_case{"C", 499, "Kuin kaunis Jurmala"},
                    farewell_case{"D", 531, "S\xe4\xe4kin siin\xe4"}, farewell_case{"E", 599, "Mek kotios"},
                    farewell_case{"F", 631, "Me mukiis"}, farewell_case{"G", 799, "Juueiokiiresaatana"},
                    farewell_case{"H", 899, "Schn\xe4g"}, farewell_case{"I", 931, "Nakki"},
                    farewell_case{"J", 1031, "Jez"}, farewell_case{"K", 1199, "Tyypin p\xe4\xe4 oli taikinasta"},
                    farewell_case{"L", 1231, "Maa-ampiainen, tuo el\xe4imist\xe4 aggressiivisin"},
                    farewell_case{"M", 1399, "T\xe4\xe4ll\xe4 me lev\xe4t\xe4\xe4n"},
                    farewell_case{"N", 1431, "Nax"}, farewell_case{"O", 1499, "Pox"},
                    farewell_case{"P", 1531, "Rax"}, farewell_case{"Q", 1699, "Eik\xe4 mee hermot"},
                    farewell_case{"R", 1731, "Eik\xe4 mee Kervot"}, farewell_case{"S", 1899, "T\xe4\xe4 rulz"},
                    farewell_case{"T", 1931, "T\xe4\xe4 suks"}, farewell_case{"U", 2459, "P\xe5jerkele!"},
                    farewell_case{"still", 2460, "Vi\xe4 ehrit"}),
    [](const testing::TestParamInfo<farewell_case> &i) { return std::string(i.param.part); });

TEST(Timeline, EscInTheClosingWipeEndsItWithTheResults)
{
    fake_reset();
    fw.pos_at = [](uint32_t t) { return t < 1 ? -37 : t < 2 ? 0 : 2563; };
    // The still runs from tick 2 to 282; Esc a few frames into the wipe.
    fw.esc_now = [](const fake_world &w) { return w.ticks >= 290; };
    std::string out;
    EXPECT_EQ(fake_run(&out), 0);
    EXPECT_EQ(out, std::string(demo_results_text) + "\n");
    long wipe = find_from(fw.log, "decode pic_wipe5 M M", 10);
    ASSERT_GE(wipe, 0);
    EXPECT_LT(std::count(fw.log.begin() + wipe, fw.log.end(), "show F2"), 10);
}

TEST(Timeline, BeatCountIsClearedAboveOneInPartsNAndO)
{
    fake_reset();
    fw.pos_at = [](uint32_t t) { return t < 1 ? -37 : t < 2 ? 0 : 1420; };
    // One beat from the music between every two frames.
    fw.esc_now = [](const fake_world &w) {
        demo_beat_count++;
        return w.ticks >= 6;
    };
    fake_run(nullptr);
    // The sprite receives the count before the clear; a count above 1 is then cleared, so
    // the beats seen alternate instead of growing.
    strings sprite;
    for (const std::string &s : fw.log)
        if (starts_with(s, "fx_sprite_frame"))
            sprite.push_back(s.substr(s.rfind(' ') + 1));
    strings expected = {"2", "1", "2", "1"};
    EXPECT_EQ(sprite, expected);
}
