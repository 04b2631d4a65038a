// The module through a reference player: it loads, plays the same order sequence, stays below
// full scale and never falls silent for long before the freeze.
#include "tests/modgen/mg_test_module.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include <cmath>
#include <cstdio>

namespace {

constexpr int rate = 32000;
constexpr int tick_frames = rate / 70;
constexpr float silent_level = 0.001f;     // -60 dB of full scale

struct render {
    std::vector<int> orders;    // the order index after each tick, while it plays
    std::vector<int> rows;
    float peak = 0;
    int longest_silence = 0;    // ticks
};

// Renders from the start until the song reaches its last row or ends.
const render &reference_render()
{
    static const render r = [] {
        const std::vector<uint8_t> &m = mgt_module();
        openmpt::module mod(m.data(), m.size());
        render out;
        std::vector<float> buf(2 * tick_frames);
        int silence = 0;
        for (;;) {
            size_t n = mod.read_interleaved_stereo(rate, tick_frames, buf.data());
            if (n == 0)
                break;
            float top = 0;
            for (size_t i = 0; i < 2 * n; i++)
                top = std::max(top, std::fabs(buf[i]));
            out.peak = std::max(out.peak, top);
            silence = top < silent_level ? silence + 1 : 0;
            out.longest_silence = std::max(out.longest_silence, silence);
            out.orders.push_back(mod.get_current_order());
            out.rows.push_back(mod.get_current_row());
            if (out.orders.back() == 25 && out.rows.back() == 63)
                break;
        }
        return out;
    }();
    return r;
}

TEST(ReferencePlayer, LoadsTheModuleAsWritten)
{
    const std::vector<uint8_t> &m = mgt_module();
    openmpt::module mod(m.data(), m.size());
    EXPECT_EQ(mod.get_num_channels(), 12);
    EXPECT_EQ(mod.get_num_patterns(), 24);
    EXPECT_EQ(mod.get_num_samples(), 31);
    ASSERT_EQ(mod.get_num_orders(), 26);
    for (int i = 0; i < 26; i++)
        EXPECT_EQ(mod.get_order_pattern(i), mgt_order(m, i)) << "order " << i;
}

// Every order once, in order, with order 18 cut at its row 31, reaching the last row on time.
TEST(ReferencePlayer, PlaysTheSameOrderSequence)
{
    const render &r = reference_render();
    std::vector<int> visited;
    for (size_t k = 0; k < r.orders.size(); k++) {
        if (visited.empty() || visited.back() != r.orders[k])
            visited.push_back(r.orders[k]);
        if (r.orders[k] == 18) {
            EXPECT_LE(r.rows[k], 31);
        }
    }
    std::vector<int> expected;
    for (int i = 0; i < 26; i++)
        expected.push_back(i);
    EXPECT_EQ(visited, expected);
    ASSERT_FALSE(r.orders.empty());
    EXPECT_EQ(r.orders.back(), 25);
    EXPECT_EQ(r.rows.back(), 63);
    // The show's clock puts the last row at tick 13,049; allow the player's own block rounding.
    EXPECT_NEAR(double(r.orders.size()), 13049.0, 3.0);
}

TEST(ReferencePlayer, PeaksBelowFullScaleWithNoLongSilence)
{
    const render &r = reference_render();
    std::printf("reference render: peak %.3f of full scale, longest silence %.2f s\n", r.peak,
                r.longest_silence / 70.0);
    EXPECT_LT(r.peak, 1.0f);
    EXPECT_LE(r.longest_silence, 2 * 70);
}

} // namespace
