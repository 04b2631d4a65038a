// The module through the demo's own loader, player, sync matcher and mixer: the show's clock,
// its sync events, and levels that never clip at master volume 64.
#include "tests/modgen/mg_test_module.h"
#include "music/music.h"
#include "music/music_sync.h"
#include "sound/sd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

int fires, beats;
void count_fire() { fires++; }
void count_beat() { beats++; }

// The demo's two sync records: instrument 4 on every fourth row, instrument 3 on every eighth
// or instrument 5 on every other row, all on row tick 1.
const sync_cond fire_cond[1] = {{{-1, -1, 4, 4, -1, -1, -1, -1, -1, -1, -1, -1, 4, 0, 0, 1, 1}}};
const sync_cond beat_cond[2] = {{{-1, -1, 3, 3, -1, -1, -1, -1, -1, -1, -1, -1, 8, 0, 0, 1, 1}},
                                {{-1, -1, 5, 5, -1, -1, -1, -1, -1, -1, -1, -1, 2, 0, 0, 1, 1}}};
const sync_record fire_record = {count_fire, 1, fire_cond};
const sync_record beat_record = {count_beat, 2, beat_cond};

struct own_tick {
    int position;
    int fires, beats;       // running counts after the tick
    int peak;               // largest accumulator magnitude of the tick
};

// Plays the module from its load for `ticks` ticks, mixing each tick for `device`.
std::vector<own_tick> own_play(int device, int ticks)
{
    static std::vector<uint8_t> copy;
    copy = mgt_module();
    sd_install_common_ops();
    sd_mixer_init(device == 1 ? 21700 : 32000);
    sd_ops.set_master_volume(64);
    music_device = device;
    music_sync_count = 0;
    music_sync_register(&fire_record);
    music_sync_register(&beat_record);
    fires = beats = 0;
    EXPECT_EQ(music_load(asset_mut{copy.data(), uint32_t(copy.size())}), 1);
    std::vector<own_tick> out;
    for (int t = 0; t < ticks; t++) {
        uint32_t n = music_play_tick(music_pipe_buffer, device);
        int samples = int(device == 1 ? n : n / 2);
        int peak = 0;
        for (int i = 0; i < samples; i++)
            peak = std::max(peak, std::abs(sd_accumulator[i]));
        out.push_back({music_get_position(), fires, beats, peak});
    }
    return out;
}

TEST(OwnPlayer, PassesEveryPartLimitOnTheModelsTicks)
{
    const int ticks = 13200;
    std::vector<own_tick> own = own_play(2, ticks);
    std::vector<mgt_tick> model = mgt_play(mgt_module(), ticks);
    for (int k = 0; k < ticks; k++)
        ASSERT_EQ(own[size_t(k)].position, model[size_t(k)].position) << "tick " << k + 1;
    EXPECT_EQ(own.back().position, 2563);
}

// The sync events come where the model says: 40 fires over the fire's parts, 24 beats over the
// sprite's.
TEST(OwnPlayer, SyncEventsMatchTheModel)
{
    const int ticks = 13200;
    std::vector<own_tick> own = own_play(2, ticks);
    std::vector<mgt_tick> model = mgt_play(mgt_module(), ticks);
    int f = 0, b = 0;
    for (int k = 0; k < ticks; k++) {
        f += model[size_t(k)].fire;
        b += model[size_t(k)].beat;
        ASSERT_EQ(own[size_t(k)].fires, f) << "tick " << k + 1;
        ASSERT_EQ(own[size_t(k)].beats, b) << "tick " << k + 1;
    }
}

// Both outputs keep the whole song inside their range: 16-bit stereo clips beyond 32,767, 8-bit
// mono beyond 65,535 before its shift.
TEST(OwnPlayer, NeverClipsAtMasterVolume64)
{
    struct output {
        int device, limit;
    };
    for (output o : {output{2, 32767}, output{1, 65535}}) {
        int peak = 0;
        for (const own_tick &t : own_play(o.device, 13100))
            peak = std::max(peak, t.peak);
        std::printf("device %d: peak %d of %d\n", o.device, peak, o.limit);
        EXPECT_LE(peak, o.limit) << "device " << o.device;
    }
}

} // namespace
