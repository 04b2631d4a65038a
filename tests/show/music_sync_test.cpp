// The effects that follow the music's events, through one run of the whole show (an effect
// runs once per process): the fire ring grows on the rows where the module's fire event plays,
// and the sprite's zoom window snaps close on the beats.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/fx_fire.h"
#include "effects/fx_sprite.h"
#include "tools/showharness/show_harness.h"

TEST(MusicSync, FireRingGrowsAndSpriteZoomSnapsOnTheEvents)
{
    // The sprite runs alone in the part ending at 1499 and is drawn until 1531.
    int32_t snaps = 0, widest = 0, sprite_frames = 0, last_zoom = -1;
    // The fire runs in the parts ending at 1531, 1699 and 1731; the one before ends at 1499
    // but may still show a frame at 1500, with the count grown since the music began.
    int32_t first = -1, last = -1, previous = -1, rises = 0;
    bool rises_on_event_rows = true, steps_of_ten = true;
    show_run([&](const show_frame &f) {
        if (f.position > 1431 && f.position <= 1531) {
            sprite_frames++;
            if (fx_sprite_zoom < last_zoom)
                snaps++;
            widest = std::max(widest, fx_sprite_zoom);
            last_zoom = fx_sprite_zoom;
        }
        if (f.position <= 1499 || f.position > 1731)
            return;
        int32_t count = fx_fire_count.load();
        if (first < 0 && count > 70)
            return;
        if (first < 0)
            first = count;
        if (previous >= 0 && count != previous) {
            rises++;
            steps_of_ten &= count == previous + 10;
            rises_on_event_rows &= f.position % 100 % 4 == 0;
        }
        previous = last = count;
    });
    EXPECT_GE(first, 60);
    EXPECT_LE(first, 70) << "the fire starts from the reset to 60";
    // 60 + 39 * 10 = 450 is past 449, so the 40th event adds nothing: 45 segments.
    EXPECT_EQ(last, 450) << "45 segments by the end of the fire";
    EXPECT_EQ(rises, (last - first) / 10);
    EXPECT_TRUE(steps_of_ten);
    EXPECT_TRUE(rises_on_event_rows);
    std::printf("fire count %d at the start of the fire, %d at its end, %d rises\n", first, last, rises);
    // A beat at least every two bars, and the window widening in between.
    EXPECT_GE(snaps, sprite_frames / 128);
    EXPECT_GT(snaps, 3);
    EXPECT_GT(widest, 5);
    std::printf("sprite: %d frames, the window snapped close %d times, widest zoom %d\n", sprite_frames,
                snaps, widest);
}
