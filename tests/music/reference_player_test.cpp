// Song-position sequence of the player against a reference module player (libxmp).
#include <gtest/gtest.h>

#include <xmp.h>

#include "music/music.h"
#include "music/pt.h"
#include "tests/music/test_module.h"

namespace {

// One tick: the song position (order and row) and the pattern and row being played.
struct tick_state {
    int order, row;
    int pattern, played_row;
};

// Uses speed, tempo, pattern break, position jump with break, pattern loop and pattern delay.
// Every order plays its own pattern, so a pattern number names the order.
test_module composed()
{
    test_module m = tm_new(4, "M.K.", 4);
    tm_song(m, 4, 0, {0, 1, 2, 3});
    tm_instrument(m, 1, 64, 0, 48);
    for (int p = 0; p < 4; p++)
        for (int row = 0; row < 64; row += 8)
            tm_note(m, p, row, 0, 428, 1);
    tm_effect(m, 0, 0, 1, 0xF, 3);
    tm_effect(m, 0, 0, 2, 0xF, 0x7D);
    tm_effect(m, 0, 4, 1, 0xE, 0x60);
    tm_effect(m, 0, 6, 1, 0xE, 0x62);
    tm_effect(m, 0, 8, 2, 0xE, 0xE2);
    tm_effect(m, 0, 10, 1, 0xD, 0x05);
    tm_effect(m, 1, 7, 1, 0xB, 0x03);
    tm_effect(m, 1, 7, 2, 0xD, 0x10);
    tm_effect(m, 3, 12, 1, 0xF, 2);
    tm_effect(m, 3, 16, 2, 0xE, 0xE1);
    tm_effect(m, 3, 17, 3, 0xF, 0xA0);
    tm_effect(m, 3, 20, 1, 0xB, 0x02);
    tm_effect(m, 2, 3, 1, 0xE, 0x61);
    tm_effect(m, 2, 5, 3, 0xE, 0x60);
    tm_effect(m, 2, 7, 3, 0xE, 0x63);
    tm_effect(m, 2, 30, 1, 0xD, 0x62);
    return m;
}

std::vector<tick_state> reference_trace(const std::vector<uint8_t> &bytes, int ticks)
{
    std::vector<tick_state> out;
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module_from_memory(ctx, bytes.data(), (long)bytes.size()) != 0) {
        xmp_free_context(ctx);
        return out;
    }
    xmp_start_player(ctx, 44100, 0);
    for (int i = 0; i < ticks && xmp_play_frame(ctx) == 0; i++) {
        xmp_frame_info fi;
        xmp_get_frame_info(ctx, &fi);
        if (fi.loop_count > 0)
            break;
        out.push_back({fi.pos, fi.row, fi.pattern, fi.row});
    }
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    return out;
}

std::vector<tick_state> our_trace(std::vector<uint8_t> &bytes, int ticks)
{
    std::vector<tick_state> out;
    EXPECT_EQ(rec_load(bytes), 1);
    for (int i = 0; i < ticks; i++) {
        music_timer_tick();
        int played = (int)(pt_row_notes - pt_patterns[pt_current_pattern]) / pt_channel_count;
        out.push_back({pt_order_index, pt_row, pt_current_pattern, played});
    }
    return out;
}

// Whether the row being played holds a command that changes the position for the rest of the
// row: a position jump, a pattern break, or a pattern loop that jumps back.
bool row_changes_position(const std::vector<uint8_t> &stored, const tick_state &t)
{
    for (int c = 0; c < 4; c++) {
        const uint8_t *b = &stored[1084 + (t.pattern * 64 + t.played_row) * 16 + c * 4];
        int effect = b[2] & 15, param = b[3];
        if (effect == 0xB || effect == 0xD || (effect == 0xE && param >> 4 == 6 && (param & 15)))
            return true;
    }
    return false;
}

// Order and row agree on every tick, with one difference, which is a rule of this player: on
// the ticks of a row holding Bxx, Dxy or a jumping E6x our position reads what the command
// set (row 63 and, after Bxx, order xx - 1; or the loop row - 1) until the next row begins,
// while the reference player reports the row it plays. The row played agrees on every tick.
TEST(ReferencePlayer, PlaysTheSameOrdersAndRowsOnEveryTick)
{
    std::vector<uint8_t> stored = tm_bytes(composed());
    std::vector<tick_state> reference = reference_trace(stored, 5000);
    // The first pass through the song, up to the reference player's loop detection at the end.
    ASSERT_GT(reference.size(), 150u) << "the reference player did not play the module";

    std::vector<uint8_t> ours_bytes = stored;
    music_device = 0;
    std::vector<tick_state> ours = our_trace(ours_bytes, (int)reference.size());
    int changed = 0;
    for (size_t i = 0; i < reference.size(); i++) {
        const tick_state &o = ours[i], &r = reference[i];
        ASSERT_EQ(o.pattern, r.pattern) << "tick " << i;
        ASSERT_EQ(o.played_row, r.played_row) << "tick " << i;
        if (o.order == r.order && o.row == r.row)
            continue;
        ASSERT_TRUE(row_changes_position(stored, o))
            << "tick " << i << ": ours " << o.order << ":" << o.row << ", reference " << r.order
            << ":" << r.row;
        changed++;
    }
    EXPECT_GT(changed, 0);
}

} // namespace
