// The sound-device menu answered, and the device tests set up, in the test's own process.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <cstring>
#include <unistd.h>

#include "music/music.h"
#include "tests/music/dsp_card.h"
#include "tests/music/dsp_fifo.h"

// Swaps standard input for a pipe that holds answer, runs the menu, then puts the saved descriptor
// back; a pipe or write that fails or falls short aborts the whole test program.
int32_t dsp_select_device(const char *answer)
{
    int saved = dup(0), fds[2];
    if (pipe(fds) != 0 || write(fds[1], answer, strlen(answer)) != (ssize_t)strlen(answer))
        std::abort();
    // Closing the write end lets the menu read end of input after the answer instead of waiting
    // for more.
    close(fds[1]);
    dup2(fds[0], 0);
    close(fds[0]);
    testing::internal::CaptureStdout();
    int32_t result = music_select_device();
    testing::internal::GetCapturedStdout();
    dup2(saved, 0);
    close(saved);
    return result;
}

void dsp_prepare_device_test(dsp_card &card, int capacity)
{
    // dlsym finds the marker only when the interposer is loaded into the process.
    ASSERT_NE(dlsym(RTLD_DEFAULT, dsp_fifo_marker), nullptr) << "run with the dsp_fifo interposer";
    signal(SIGCHLD, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    music_device = 0;
    ASSERT_TRUE(dsp_card_open(card, capacity));
}
