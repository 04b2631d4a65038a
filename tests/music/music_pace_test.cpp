// The song against a card that plays at its rate from its first byte and holds the two
// fragments that the driver asks for (/dev/dsp is a FIFO of that size, read by the test): the
// device's blocking paces the song, and the sound process's own bound on how far it runs ahead
// of real time never holds it back.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <poll.h>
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
    int fragments_bytes;    // the driver's two fragments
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

// For 3 s of song: the bytes mixed never lead the bytes the card has taken by more than the two
// fragments and the tick in the sound process's hands, and the card always finds the bytes
// that are due (short by at most a tick and the reader's own step).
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
    std::atomic<uint64_t> short_most{0};
    std::atomic<bool> done{false};
    // The card, on a thread that takes none of the music's signals: its clock starts at its
    // first byte, as a card starts playing.
    std::thread reader([&] {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        pollfd first = {card.fd, POLLIN, 0};
        while (!done && poll(&first, 1, 10) <= 0) {
        }
        int64_t start_ms = dsp_now_ms();
        uint64_t taken = 0;
        char buffer[512];
        while (!done) {
            uint64_t due = (uint64_t)(dsp_now_ms() - start_ms) * c.rate / 1000;
            while (taken < due) {
                ssize_t n = read(card.fd, buffer, std::min<uint64_t>(due - taken, sizeof buffer));
                if (n <= 0)
                    break;
                taken += (uint64_t)n;
                played = taken;
            }
            if (due > taken && due - taken > short_most)
                short_most = due - taken;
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

    EXPECT_GT(played.load(), 2u * c.rate);
    EXPECT_LE(lead_most, (int64_t)(c.fragments_bytes + c.tick_bytes));
    // The reader reads what is due every millisecond or so; a card left waiting by a sound
    // process that held back would fall short by far more.
    EXPECT_LE(short_most.load(), c.tick_bytes + c.rate / 100);
}

INSTANTIATE_TEST_SUITE_P(Cards, SongPacedByCard,
                         testing::Values(pace_case{"dsp8", "1\n", 4096, 21700, 434},
                                         pace_case{"dsp16", "2\n", 16384, 128000, 2560}),
                         [](const testing::TestParamInfo<pace_case> &i) { return std::string(i.param.name); });

} // namespace
