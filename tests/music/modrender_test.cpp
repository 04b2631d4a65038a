// The modrender tool: a module file in, a WAV file of its ticks out.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "tests/music/test_module.h"

namespace {

// Little-endian read; the top byte is widened to uint32_t before its shift, as an int shifted by
// 24 overflows for bytes of 0x80 and up.
uint32_t le32(const std::vector<uint8_t> &b, size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

uint16_t le16(const std::vector<uint8_t> &b, size_t at)
{
    return (uint16_t)(b[at] | b[at + 1] << 8);
}

// One -d device with the WAV header it should write and the bytes of one tick: at tempo 125 a tick
// is 1/50 s, so 21,700 Hz mono 8-bit gives 434 bytes, and 32,000 Hz stereo 16-bit gives 640 frames
// of 4 bytes, 2,560.
struct render_case {
    int device;
    uint16_t channels, bits;
    uint32_t rate, tick_bytes;
};

// The song freezes on row 3 (F00): three rows of six ticks and the freezing tick are rendered,
// at the reset tempo of 125.
TEST(ModRender, WritesTheTicksUntilTheSongFreezes)
{
    test_module m = tm_new(4, "M.K.", 1);
    tm_instrument(m, 1, 500, 0, 64, 0, 500);
    tm_note(m, 0, 0, 0, 428, 1);
    tm_effect(m, 0, 3, 2, 0xF, 0);
    std::vector<uint8_t> bytes = tm_bytes(m);
    char dir[] = "/tmp/modrender_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string in = std::string(dir) + "/in.mod";
    std::ofstream(in, std::ios::binary).write((const char *)bytes.data(), (long)bytes.size());

    for (render_case c : {render_case{1, 1, 8, 21700, 434}, render_case{2, 2, 16, 32000, 2560}}) {
        SCOPED_TRACE(c.device);
        std::string out = std::string(dir) + "/out.wav";
        std::string command = std::string(MODRENDER_PATH) + " -d " + std::to_string(c.device) +
                              " " + in + " " + out + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream file(out, std::ios::binary);
        std::vector<uint8_t> wav((std::istreambuf_iterator<char>(file)), {});
        // A 44-byte header and 19 ticks, three rows of six and the freezing one: 44 + 19 × 434 =
        // 8,290 bytes for device 1.
        ASSERT_EQ(wav.size(), 44u + 19 * c.tick_bytes);
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        // The RIFF size counts everything after its own eight bytes.
        EXPECT_EQ(le32(wav, 4), wav.size() - 8);
        // These are the offsets of the plain 44-byte header: channels at 22, rate at 24, bits at
        // 34, data size at 40.
        EXPECT_EQ(le16(wav, 22), c.channels);
        EXPECT_EQ(le32(wav, 24), c.rate);
        EXPECT_EQ(le16(wav, 34), c.bits);
        EXPECT_EQ(le32(wav, 40), 19 * c.tick_bytes);
        // The note sounds: not every sample is silence.
        bool sound = false;
        for (size_t i = 44; i < wav.size(); i++)
            sound |= wav[i] != (c.device == 1 ? 128 : 0);
        EXPECT_TRUE(sound);
        std::remove(out.c_str());
    }
    // A module that does not exist must end with a nonzero status.
    std::string missing = std::string(MODRENDER_PATH) + " " + dir + "/none.mod " + dir +
                          "/x.wav 2> /dev/null";
    EXPECT_NE(std::system(missing.c_str()), 0);
    std::remove(in.c_str());
    rmdir(dir);
}

std::string read_file(const std::string &path)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

// A number that is not wholly a number in its range gives the usage and status 2, and the
// older file keeps what it held; the numbers at the edges of the ranges are taken.
TEST(ModRender, RefusesANumberItCannotUseAndLeavesTheOlderFile)
{
    test_module m = tm_new(4, "M.K.", 1);
    tm_effect(m, 0, 1, 0, 0xF, 0);
    std::vector<uint8_t> bytes = tm_bytes(m);
    char dir[] = "/tmp/modrender_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string in = std::string(dir) + "/in.mod", out = std::string(dir) + "/out.wav";
    std::string err = std::string(dir) + "/err.txt";
    std::ofstream(in, std::ios::binary).write((const char *)bytes.data(), (long)bytes.size());
    const std::string seconds = "is not a number of seconds (more than 0, at most 600)";
    const std::string device = "is not a device (1 or 2)";
    // An empty message marks a value that must be taken, such as 600 and 0.5 at the edges and 0001
    // with its leading zeros, while 01 for -d is refused.
    const struct {
        const char *option, *value;
        std::string message;  // empty: the value is taken
    } cases[] = {
        {"-s", "nan", seconds}, {"-s", "inf", seconds},  {"-s", "1e9x", seconds}, {"-s", "10x", seconds},
        {"-s", "1e3", seconds}, {"-s", "0", seconds},    {"-s", "0.0", seconds},  {"-s", "-1", seconds},
        {"-s", "+1", seconds},  {"-s", " 1", seconds},   {"-s", "1 ", seconds},   {"-s", "", seconds},
        {"-s", ".5", seconds},  {"-s", "1.", seconds},   {"-s", "0x10", seconds}, {"-s", "600.001", seconds},
        {"-s", "18446744073709551617", seconds},         {"-d", "1e9", device},   {"-d", "2x", device},
        {"-d", "1x", device},   {"-d", " 1", device},    {"-d", "0", device},     {"-d", "3", device},
        {"-d", "01", device},   {"-d", "", device},      {"-s", "600", ""},       {"-s", "0.5", ""},
        {"-s", "0001", ""},     {"-d", "1", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.option) + " '" + c.value + "'");
        // Each case starts from a known older file, so a refused value shows it untouched.
        std::ofstream(out) << "an older render";
        // The value goes in single quotes so that an empty one or one with spaces reaches the tool
        // as one argument.
        std::string command = std::string(MODRENDER_PATH) + " " + c.option + " '" + c.value + "' " + in + " " +
                              out + " > /dev/null 2> " + err;
        int st = std::system(command.c_str());
        // The tool must exit by itself, not be ended by a signal.
        ASSERT_TRUE(WIFEXITED(st));
        if (c.message.empty()) {
            EXPECT_EQ(WEXITSTATUS(st), 0) << read_file(err);
            EXPECT_EQ(read_file(out).substr(0, 4), "RIFF");
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(st), 2);
        // rfind at position 0 is a starts-with test: standard error begins with the quoted value,
        // its message and the usage line.
        EXPECT_EQ(read_file(err).rfind("modrender: \"" + std::string(c.value) + "\" " + c.message +
                                           "\nusage: modrender [-d 1|2] [-s SECONDS] MODULE OUT.wav\n", 0),
                  0u) << read_file(err);
        EXPECT_EQ(read_file(out), "an older render");
    }
    for (const std::string &f : {in, out, err})
        std::remove(f.c_str());
    rmdir(dir);
}

} // namespace
