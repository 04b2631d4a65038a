// The song against a card that plays at its rate from its first byte (/dev/dsp is a FIFO read
// by the test): the device's blocking paces the song, and the sound process's own bound on what
// the device holds never holds it back. The FIFO is two pages at 8 bits and four at 16, each
// freed when it has been played, as a card frees a fragment: a FIFO of one page (the 8-bit
// driver's 4,096 bytes) takes no byte until it has been played empty, which no card does
// (dsp_card.h says what a FIFO holds).
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

#include "music/music.h"
#include "music/music_sync.h"
#include "music/pt.h"
#include "tests/music/dsp_card.h"
#include "tests/music/dsp_fifo.h"
#include "tests/music/test_module.h"

namespace {

// Counts every player tick: every range matches, the row divisor is 1.
std::atomic<uint32_t> ticks_mixed{0};
void count_tick()
{
    ticks_mixed++;
}
const sync_cond every_tick = {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, -1, -1, -1, -1}};
const sync_record tick_counter = {count_tick, 1, &every_tick};

struct pace_case {
    const char *name;
    const char *answer;
    int fragments_bytes;    // the FIFO's buffer
    uint32_t rate;          // bytes a second the card plays
    uint32_t tick_bytes;    // one tick at tempo 125
};

void PrintTo(const pace_case &c, std::ostream *os)
{
    *os << c.name;
}

class SongPacedByCard : public testing::TestWithParam<pace_case> {
protected:
    void SetUp() override
    {
        dsp_prepare_device_test(card, GetParam().fragments_bytes);
    }
    void TearDown() override { dsp_card_close(card); }
    dsp_card card;
};

// For 3 s of song: the bytes mixed never lead the bytes the card has taken by more than its
// buffer and the tick in the sound process's hands, and the card never plays more silence
// than one step of its own clock.
TEST_P(SongPacedByCard, PositionNeverLeadsTheCard)
{
    const pace_case &c = GetParam();
    ASSERT_EQ(dsp_select_device(c.answer), 1);
    ASSERT_GT(music_sync_register(&tick_counter), 0);
    ticks_mixed = 0;
    test_module m = tm_new(4, "M.K.", 1);
    tm_instrument(m, 1, 2000, 0, 64, 0, 2000);
    tm_note(m, 0, 0, 0, 428, 1);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(music_load(asset_mut{bytes.data(), (uint32_t)bytes.size()}), 1);

    std::atomic<uint64_t> played{0};
    std::atomic<uint64_t> silence{0};
    std::atomic<int64_t> card_ns{0};
    std::atomic<bool> done{false};
    // The card, on a thread that takes none of the music's signals.
    std::thread reader([&] {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        dsp_card_clock clock{c.rate};
        while (!done) {
            dsp_card_step(card, clock);
            played = clock.played;
            silence = clock.silence;
            card_ns = clock.played_ns;
            usleep(1000);
        }
    });
    music_start(70);
    int64_t lead_most = 0;
    int64_t end = dsp_now_ms() + 3000;
    while (dsp_now_ms() < end) {
        int64_t mixed = (int64_t)ticks_mixed.load() * c.tick_bytes;
        int64_t taken = (int64_t)played.load();
        lead_most = std::max(lead_most, mixed - taken);
        usleep(500);
    }
    music_stop();
    done = true;
    reader.join();

    // What the stand-in saw of the machine: its clock stands still while its steps come late.
    std::string machine = " (the card's clock ran " + std::to_string(card_ns / 1000000) + " ms of about 3000 ms; " +
                          dsp_machine_load() + ")";
    EXPECT_GT(played.load(), 2u * c.rate) << machine;
    EXPECT_LE(lead_most, (int64_t)(c.fragments_bytes + c.tick_bytes)) << "bytes mixed ahead of the card" << machine;
    // A card left waiting by a sound process that held back would play silence.
    EXPECT_LE(silence.load(), dsp_card_step_bytes(dsp_card_clock{c.rate})) << machine;
}

INSTANTIATE_TEST_SUITE_P(Cards, SongPacedByCard,
                         testing::Values(pace_case{"dsp8", "1\n", 8192, 21700, 434},
                                         pace_case{"dsp16", "2\n", 16384, 128000, 2560}),
                         [](const testing::TestParamInfo<pace_case> &i) { return std::string(i.param.name); });

} // namespace
