// Test helpers for the console back-end: a clean card, the menu answered, test frames.
#pragma once
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "display/svga/vid_svga.h"
#include "display/vid.h"
#include "platform/vga.h"
#include "tests/display/display_stdin.h"

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        vga_setmode(TEXT);
        for (const vid_key &k : vid_keys)
            vga_markmissing(k.mode, 0);
        vid_blitter = nullptr;
        vid_page = 0;
        vid_page_size = 0;
    }

    // Answers the mode menu with the given bytes; the menu text is swallowed.
    static int32_t open_with(const std::string &answer)
    {
        display_stdin in(answer, false);
        ::testing::internal::CaptureStdout();
        int32_t r = vid_open(320, 240, 32, 2);
        ::testing::internal::GetCapturedStdout();
        return r;
    }
};

// A frame32 of pseudo-random pixels (top byte 0): every row and every column differs from
// every other, also after the lossy conversions.
inline std::vector<uint32_t> display_frame(uint32_t seed)
{
    std::vector<uint32_t> f(320 * 240);
    for (uint32_t &p : f) {
        seed = seed * 1664525u + 1013904223u;
        p = seed >> 8 & 0xFFFFFF;
    }
    return f;
}
