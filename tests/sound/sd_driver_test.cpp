// The drivers against a fake /dev/dsp: the calls that reach the device, the slots and the texts.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/soundcard.h>
#include <unistd.h>
#include <vector>

#include "sound/drivers/sd_driver.h"
#include "sound/sd.h"
#include "tests/sound/sd_dsp_fake.h"

// In sanitizer builds the preloaded fake comes before the sanitizer runtime; that order is
// intended here, so the runtime's check of it is turned off.
extern "C" const char *__asan_default_options()
{
    return "verify_asan_link_order=0";
}

namespace {

std::string ioctl_line(unsigned long request, int value)
{
    char line[64];
    snprintf(line, sizeof line, "ioctl 0x%lx %d", request, value);
    return line;
}

std::string open_line()
{
    return "open " + std::to_string(O_WRONLY);
}

class SdDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(dlsym(RTLD_DEFAULT, sd_fake_marker), nullptr) << "run with the fake /dev/dsp preloaded";
        char path[] = "/tmp/sd_fake_dsp_XXXXXX";
        int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        ::close(fd);
        log_path = path;
        setenv(sd_fake_log_var, path, 1);
        unsetenv(sd_fake_missing_var);
        unsetenv(sd_fake_rate_var);
        sd_ops = sd_op_table{};
        sd_driver_name = "";
        sd_error_text = "";
        sd_mixer_rate = 44100;
        sd_dsp_fd = -1;
        sd_dsp_open_errno = 0;
    }

    void TearDown() override
    {
        unsetenv(sd_fake_log_var);
        unlink(log_path.c_str());
    }

    std::vector<std::string> log_lines()
    {
        std::ifstream in(log_path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string log_path;
};

void expect_common_ops()
{
    EXPECT_EQ(sd_ops.set_sample, sd_set_sample);
    EXPECT_EQ(sd_ops.set_period, sd_set_period);
    EXPECT_EQ(sd_ops.set_channel_count, sd_set_channel_count);
    EXPECT_EQ(sd_ops.set_offset, sd_set_offset);
    EXPECT_EQ(sd_ops.select_channel, sd_select_channel);
    EXPECT_EQ(sd_ops.set_panning, sd_set_panning);
    EXPECT_EQ(sd_ops.play_sample, sd_play_sample);
    EXPECT_EQ(sd_ops.set_master_volume, sd_set_master_volume);
    EXPECT_EQ(sd_ops.set_volume, sd_set_volume);
}

struct DspCase {
    const char *label;
    int32_t (*install)(int32_t, int32_t, int32_t);
    std::vector<std::string> setup;
    sd_driver slots;
    const char *failure;
    int32_t rate;
};

void PrintTo(const DspCase &c, std::ostream *os)
{
    *os << c.label;
}

const std::vector<DspCase> dsp_cases = {
    {"dsp8",
     sd_dsp8_init,
     {open_line(), ioctl_line(SNDCTL_DSP_SETFRAGMENT, 0x2000B), ioctl_line(SNDCTL_DSP_STEREO, 0),
      ioctl_line(SNDCTL_DSP_SPEED, 21700)},
     {sd_dsp8_mixer_init, sd_dsp8_spare, sd_dsp8_start, sd_dsp8_stop, sd_dsp8_close, "/dev/dsp 8-bit mono"},
     "sd_dsp8_init: Cannot open /dev/dsp!",
     21700},
    {"dsp16",
     sd_dsp16_init,
     {open_line(), ioctl_line(SNDCTL_DSP_SETFRAGMENT, 0x2000D), ioctl_line(SNDCTL_DSP_SETFMT, 16),
      ioctl_line(SNDCTL_DSP_STEREO, 1), ioctl_line(SNDCTL_DSP_SPEED, 32000)},
     {sd_dsp16_mixer_init, sd_dsp16_spare, sd_dsp16_start, sd_dsp16_stop, sd_dsp16_close,
      "/dev/dspW 16-bit stereo"},
     "sd_dsp16_init: Cannot find /dev/dspW!",
     32000},
};

class SdDspDriver : public SdDriver, public ::testing::WithParamInterface<DspCase> {};

TEST_P(SdDspDriver, InstallSetsUpDeviceAndFillsEverySlot)
{
    const DspCase &c = GetParam();
    ASSERT_EQ(c.install(0, 0, 0), 1);
    EXPECT_EQ(log_lines(), c.setup);
    EXPECT_GE(sd_dsp_fd, 0);
    EXPECT_EQ(sd_ops.init, c.slots.init);
    EXPECT_EQ(sd_ops.spare, c.slots.spare);
    EXPECT_EQ(sd_ops.start, c.slots.start);
    EXPECT_EQ(sd_ops.stop, c.slots.stop);
    EXPECT_EQ(sd_ops.close, c.slots.close);
    expect_common_ops();
    EXPECT_STREQ(sd_driver_name, c.slots.name);
    EXPECT_STREQ(sd_error_text, "");

    // The music system's order: init, master volume, start; later stop and close.
    sd_ops.init();
    EXPECT_EQ(sd_mixer_rate, c.rate);
    sd_ops.set_master_volume(64);
    sd_ops.start();
    sd_ops.spare();
    sd_ops.stop();
    sd_ops.close();
    std::vector<std::string> expected = c.setup;
    expected.push_back("close");
    EXPECT_EQ(log_lines(), expected) << "only close may reach the device after set-up";
}

TEST_P(SdDspDriver, MissingDeviceGivesFailureTextAndLeavesTableEmpty)
{
    const DspCase &c = GetParam();
    setenv(sd_fake_missing_var, "1", 1);
    EXPECT_EQ(c.install(0, 0, 0), 0);
    EXPECT_STREQ(sd_error_text, c.failure);
    EXPECT_EQ(sd_dsp_open_errno, ENOENT);
    EXPECT_STREQ(sd_driver_name, "");
    const sd_op_table empty{};
    EXPECT_EQ(memcmp(&sd_ops, &empty, sizeof sd_ops), 0) << "no slot may be filled";
    EXPECT_EQ(log_lines(), std::vector<std::string>{open_line()}) << "no ioctl after a failed open";
}

// A device may grant another rate than the asked one: a nearby grant becomes the mixer's rate,
// and an answer that no device would give for the asked rate is taken as none. The calls that
// reach the device stay the same.
struct GrantCase {
    const char *label;
    int32_t (*install)(int32_t, int32_t, int32_t);
    const char *granted;
    int32_t rate;
};

void PrintTo(const GrantCase &c, std::ostream *os)
{
    *os << c.label;
}

class SdDspGrant : public SdDriver, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(SdDspGrant, MixerRunsAtANearbyGrantedRate)
{
    const GrantCase &c = GetParam();
    setenv(sd_fake_rate_var, c.granted, 1);
    ASSERT_EQ(c.install(0, 0, 0), 1);
    const DspCase &asked = c.install == sd_dsp8_init ? dsp_cases[0] : dsp_cases[1];
    EXPECT_EQ(log_lines(), asked.setup);
    EXPECT_EQ(sd_dsp_rate, c.rate);
    sd_ops.init();
    EXPECT_EQ(sd_mixer_rate, c.rate);
    sd_ops.close();
}

INSTANTIATE_TEST_SUITE_P(
    Dsp, SdDspGrant,
    ::testing::Values(GrantCase{"dsp8_22050", sd_dsp8_init, "22050", 22050},
                      GrantCase{"dsp8_same", sd_dsp8_init, "21700", 21700},
                      GrantCase{"dsp16_44100", sd_dsp16_init, "44100", 44100},
                      GrantCase{"dsp16_48000", sd_dsp16_init, "48000", 48000},
                      GrantCase{"dsp8_zero", sd_dsp8_init, "0", 21700},
                      GrantCase{"dsp8_negative", sd_dsp8_init, "-1", 21700},
                      GrantCase{"dsp8_far_below", sd_dsp8_init, "8000", 21700},
                      GrantCase{"dsp16_far_above", sd_dsp16_init, "96000", 32000}),
    [](const ::testing::TestParamInfo<GrantCase> &info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(Dsp, SdDspDriver, ::testing::ValuesIn(dsp_cases),
                         [](const ::testing::TestParamInfo<DspCase> &info) { return std::string(info.param.label); });

TEST_F(SdDriver, MixedTickReachesDeviceByteForByte)
{
    ASSERT_EQ(sd_dsp16_init(0, 0, 0), 1);
    sd_ops.init();
    sd_ops.set_master_volume(64);
    static const int8_t sample[4] = {100, -100, 50, -50};
    sd_ops.set_sample(1, sample, 4, 0, 4, 1);
    sd_ops.set_channel_count(1);
    sd_ops.select_channel(0);
    sd_ops.play_sample(1);
    sd_ops.set_volume(64);
    sd_ops.set_panning(0);
    sd_ops.set_period(sd_tracker_clock / sd_mixer_rate); // one byte per output frame
    sd_ops.set_offset(0);

    uint8_t tick[4 * 4];
    sd_mix_tick_stereo(tick, 4, 1);
    // Left gain 255 x 64 x 64 / 8064 = 129; right 0. Output starts one byte past the offset.
    const int16_t left[4] = {-12900, 6450, -6450, 12900};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(int16_t(tick[4 * i] | tick[4 * i + 1] << 8), left[i]) << i;
        EXPECT_EQ(int16_t(tick[4 * i + 2] | tick[4 * i + 3] << 8), 0) << i;
    }
    ASSERT_EQ(write(sd_dsp_fd, tick, sizeof tick), ssize_t(sizeof tick));
    std::vector<std::string> lines = log_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "write 16 9ccd000032190000cee6000064320000");
}

TEST_F(SdDriver, NoSoundNeverOpensAndLeavesMixerUnset)
{
    EXPECT_EQ(sd_nosound_init(0, 0, 0), 1);
    EXPECT_EQ(sd_ops.init, sd_nosound_mixer_init);
    for (void (*slot)() : {sd_ops.spare, sd_ops.start, sd_ops.stop, sd_ops.close})
        EXPECT_EQ(slot, sd_nosound_nop);
    expect_common_ops();
    EXPECT_STREQ(sd_driver_name, "Super Brakk NoSound Device 2.0c");

    sd_ops.init();
    sd_ops.set_master_volume(64);
    sd_ops.start();
    sd_ops.stop();
    sd_ops.close();
    EXPECT_EQ(sd_mixer_rate, 44100);
    EXPECT_EQ(sd_volume_table[129 * 256 + 1], 0);
    EXPECT_TRUE(log_lines().empty()) << "the silent device touches no /dev/dsp";

    // The channel operations still record the player's requests.
    sd_ops.select_channel(3);
    sd_ops.set_volume(40);
    EXPECT_EQ(sd_requested[3].volume, 40);
}

TEST(SdDriverExtras, DetectOperationsReportPresent)
{
    EXPECT_EQ(sd_dsp8_detect(), 1);
    EXPECT_EQ(sd_dsp16_detect(), 1);
}

} // namespace
