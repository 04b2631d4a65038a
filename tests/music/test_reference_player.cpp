// Song-position sequence of the player against a reference module player (libxmp).
#include <gtest/gtest.h>

#include <xmp.h>

#include "music/music.h"
#include "music/pt.h"
#include "tests/music/test_module.h"

namespace {

// The row a tick plays: its pattern and the row within it. Compared this way, a jump or break
// that changes the position for the rest of its row does not show, and neither do the
// different tick counts inside a delayed row.
struct played {
    int pattern, row;
    bool operator==(const played &o) const { return pattern == o.pattern && row == o.row; }
};

std::ostream &operator<<(std::ostream &os, const played &p)
{
    return os << p.pattern << ":" << p.row;
}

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

std::vector<played> reference_trace(const std::vector<uint8_t> &bytes, int ticks)
{
    std::vector<played> out;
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
        out.push_back({fi.pattern, fi.row});
    }
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    return out;
}

std::vector<played> our_trace(std::vector<uint8_t> &bytes, int ticks)
{
    std::vector<played> out;
    EXPECT_EQ(rec_load(bytes), 1);
    for (int i = 0; i < ticks; i++) {
        music_timer_tick();
        int row = (int)(pt_row_notes - pt_patterns[pt_current_pattern]) / pt_channel_count;
        out.push_back({pt_current_pattern, row});
    }
    return out;
}

TEST(ReferencePlayer, PlaysTheSameRowsOnEveryTick)
{
    std::vector<uint8_t> stored = tm_bytes(composed());
    std::vector<played> reference = reference_trace(stored, 5000);
    // The first pass through the song, up to the reference player's loop detection at the end.
    ASSERT_GT(reference.size(), 150u) << "the reference player did not play the module";

    std::vector<uint8_t> ours_bytes = stored;
    music_device = 0;
    std::vector<played> ours = our_trace(ours_bytes, (int)reference.size());
    for (size_t i = 0; i < reference.size(); i++)
        ASSERT_EQ(ours[i], reference[i]) << "tick " << i;
}

} // namespace
