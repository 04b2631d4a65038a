// The stop of the music against a sound card that plays on and one that has stopped taking
// bytes: /dev/dsp is a FIFO that the test reads (the dsp_fifo interposer).
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <dlfcn.h>
#include <pthread.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "music/music.h"
#include "music/pt.h"
#include "tests/music/dsp_card.h"
#include "tests/music/dsp_fifo.h"
#include "tests/music/test_module.h"

// The preloaded interposer comes before the sanitizer runtime in sanitizer builds; intended.
extern "C" const char *__asan_default_options()
{
    return "verify_asan_link_order=0";
}

namespace {

constexpr uint32_t card_rate_8bit = 21700;

// The card read at its pace on a thread of its own, which takes none of the music's signals.
class card_player {
public:
    explicit card_player(dsp_card &card) : thread([this, &card] {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        while (!done) {
            dsp_card_play(card, card_rate_8bit);
            usleep(2000);
        }
    }) {}
    ~card_player()
    {
        done = true;
        thread.join();
    }

private:
    std::atomic<bool> done{false};
    std::thread thread;
};

struct stall_case {
    const char *name;
    bool card_plays_on;     // through the stop, or stopped before it
};

void PrintTo(const stall_case &c, std::ostream *os)
{
    *os << c.name;
}

class MusicStop : public testing::TestWithParam<stall_case> {
protected:
    void SetUp() override
    {
        dsp_prepare_device_test(card);
    }
    void TearDown() override { dsp_card_close(card); }
    dsp_card card;
};

// With a card that plays on, the sound process reads the end message and ends with status 1.
// With a card that has stopped, the sound process is stuck in its device write: the stop waits
// its bounded time, kills it and reaps it, and returns well within a second.
TEST_P(MusicStop, EndsTheSoundProcessWhateverTheCardDoes)
{
    const stall_case &c = GetParam();
    ASSERT_EQ(dsp_select_device("1\n"), 1);
    test_module m = tm_new(4, "M.K.", 1);
    tm_instrument(m, 1, 2000, 0, 64, 0, 2000);
    tm_note(m, 0, 0, 0, 428, 1);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(music_load(asset_mut{bytes.data(), (uint32_t)bytes.size()}), 1);
    music_start(70);
    pid_t pid = music_sound_pid;
    ASSERT_GT(pid, 0);

    int64_t stop_start = 0, stop_end = 0;
    {
        card_player player(card);
        // A quarter of a second of sound, paced by the card.
        dsp_sleep_ms(250);
        if (c.card_plays_on) {
            stop_start = dsp_now_ms();
            music_stop();
            stop_end = dsp_now_ms();
        }
    }
    if (!c.card_plays_on) {
        // The card takes nothing more: the FIFO fills and the sound process blocks in it.
        dsp_sleep_ms(100);
        stop_start = dsp_now_ms();
        music_stop();
        stop_end = dsp_now_ms();
    }
    EXPECT_GT(card.played, 0u);
    EXPECT_GT(music_get_position(), 0);
    EXPECT_LT(stop_end - stop_start, 1000) << dsp_machine_load();
    if (c.card_plays_on) {
        EXPECT_TRUE(WIFEXITED(music_sound_status));
        EXPECT_EQ(WEXITSTATUS(music_sound_status), 1);
    } else {
        EXPECT_GE(stop_end - stop_start, music_stop_wait_ms - 1);
        EXPECT_TRUE(WIFSIGNALED(music_sound_status));
        EXPECT_EQ(WTERMSIG(music_sound_status), SIGKILL);
    }
    EXPECT_EQ(music_sound_pid.load(), -1);
    EXPECT_EQ(music_pipe_fd, -1);
    errno = 0;
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

INSTANTIATE_TEST_SUITE_P(Cards, MusicStop,
                         testing::Values(stall_case{"card_plays_on", true},
                                         stall_case{"card_stopped", false}),
                         [](const testing::TestParamInfo<stall_case> &i) { return std::string(i.param.name); });

} // namespace
