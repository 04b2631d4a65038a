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

// Builds the line the fake logs for an ioctl: request in hex, value in decimal. The fake logs the
// value the driver passed, before any granted value is written back.
std::string ioctl_line(unsigned long request, int value)
{
    char line[64];
    snprintf(line, sizeof line, "ioctl 0x%lx %d", request, value);
    return line;
}

// Drivers open the device write-only; the fake logs the flags as a decimal number.
std::string open_line()
{
    return "open " + std::to_string(O_WRONLY);
}

class SdDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake is found through the symbol it exports. Without the preload, calls would reach
        // a real device, so the test stops here.
        ASSERT_NE(dlsym(RTLD_DEFAULT, sd_fake_marker), nullptr) << "run with the fake /dev/dsp preloaded";
        char path[] = "/tmp/sd_fake_dsp_XXXXXX";
        // mkstemp gives a unique log path. Its descriptor is closed at once because the fake
        // reopens the file by path, in append mode, for every line.
        int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        ::close(fd);
        log_path = path;
        setenv(sd_fake_log_var, path, 1);
        // With these unset, the fake grants every rate, format and channel count that is asked
        // for.
        unsetenv(sd_fake_missing_var);
        unsetenv(sd_fake_rate_var);
        unsetenv(sd_fake_format_var);
        unsetenv(sd_fake_stereo_var);
        // Clearing the table, texts, rate and descriptor makes each test's checks depend only on
        // its own install.
        sd_ops = sd_op_table{};
        sd_driver_name = "";
        sd_error_text = "";
        sd_mixer_rate = 44100;
        sd_dsp_fd = -1;
        sd_dsp_open_errno = 0;
    }

    void TearDown() override
    {
        // Unsetting the path first stops later calls from logging into a file that is about to be
        // removed.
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

// The nine channel operations are the same functions under every driver. Only init, spare, start,
// stop and close differ.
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

// One driver's expectations: its install function, the log lines its set-up must produce in order,
// its own slots and name held in an sd_driver, the error text when the open fails, and the rate
// init must give the mixer.
struct DspCase {
    const char *label;
    int32_t (*install)(int32_t, int32_t, int32_t);
    std::vector<std::string> setup;
    sd_driver slots;
    const char *failure;
    int32_t rate;
};

// Lets gtest show a parameter by its label.
void PrintTo(const DspCase &c, std::ostream *os)
{
    *os << c.label;
}

// The order matters because GrantIsPlayedOrRefused takes dsp_cases[0] for sd_dsp8_init and
// dsp_cases[1] otherwise. The 8-bit driver sets stereo and speed and then queries the format with
// AFMT_QUERY. The 16-bit driver sets format, then stereo, then speed.
const std::vector<DspCase> dsp_cases = {
    {"dsp8",
     sd_dsp8_init,
     {open_line(), ioctl_line(SNDCTL_DSP_SETFRAGMENT, 0x2000B), ioctl_line(SNDCTL_DSP_STEREO, 0),
      ioctl_line(SNDCTL_DSP_SPEED, 21700), ioctl_line(SNDCTL_DSP_SETFMT, AFMT_QUERY)},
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
    // The fake grants the asked rate unchanged, so init gives the mixer that rate.
    EXPECT_EQ(sd_mixer_rate, c.rate);
    sd_ops.set_master_volume(64);
    sd_ops.start();
    sd_ops.spare();
    sd_ops.stop();
    sd_ops.close();
    // After set-up, start, spare and stop send nothing to the device; only close adds a line.
    std::vector<std::string> expected = c.setup;
    expected.push_back("close");
    EXPECT_EQ(log_lines(), expected) << "only close may reach the device after set-up";
}

TEST_P(SdDspDriver, MissingDeviceGivesFailureTextAndLeavesTableEmpty)
{
    const DspCase &c = GetParam();
    // With the open failing, install returns 0, keeps the open's errno and logs nothing past the
    // single open line.
    setenv(sd_fake_missing_var, "1", 1);
    EXPECT_EQ(c.install(0, 0, 0), 0);
    EXPECT_STREQ(sd_error_text, c.failure);
    EXPECT_EQ(sd_dsp_open_errno, ENOENT);
    EXPECT_STREQ(sd_driver_name, "");
    const sd_op_table empty{};
    // A memcmp against a value-initialised table checks every slot at once.
    EXPECT_EQ(memcmp(&sd_ops, &empty, sizeof sd_ops), 0) << "no slot may be filled";
    EXPECT_EQ(log_lines(), std::vector<std::string>{open_line()}) << "no ioctl after a failed open";
}

// A device may grant another rate, format or channel count than the asked ones. A rate that
// the tick buffers hold becomes the mixer's rate; anything else closes the device and the
// install fails, with a line that names what was granted and what the driver needs. The calls
// that reach the device stay the same either way.
struct GrantCase {
    const char *label;
    int32_t (*install)(int32_t, int32_t, int32_t);
    const char *rate, *format, *stereo;     // what the device writes back; null: the asked value
    int32_t played_rate;                    // 0: refused
    const char *refusal;
};

void PrintTo(const GrantCase &c, std::ostream *os)
{
    *os << c.label;
}

class SdDspGrant : public SdDriver, public ::testing::WithParamInterface<GrantCase> {};

// Only the non-null fields set a grant; SetUp unset the rest, so those keep the asked values.
TEST_P(SdDspGrant, GrantIsPlayedOrRefused)
{
    const GrantCase &c = GetParam();
    const char *vars[] = {sd_fake_rate_var, sd_fake_format_var, sd_fake_stereo_var};
    const char *values[] = {c.rate, c.format, c.stereo};
    for (int i = 0; i < 3; i++)
        if (values[i])
            setenv(vars[i], values[i], 1);
    // Picks the expectations by install function, relying on the order of dsp_cases.
    const DspCase &asked = c.install == sd_dsp8_init ? dsp_cases[0] : dsp_cases[1];
    // On a refusal, install returns 0, puts the reason in sd_dsp_refusal, sets the same error text
    // as a missing device, resets the descriptor to -1 and fills no slot.
    if (c.played_rate == 0) {
        EXPECT_EQ(c.install(0, 0, 0), 0);
        EXPECT_STREQ(sd_dsp_refusal, c.refusal);
        EXPECT_STREQ(sd_error_text, asked.failure);
        EXPECT_STREQ(sd_driver_name, "");
        EXPECT_EQ(sd_dsp_fd, -1);
        const sd_op_table empty{};
        EXPECT_EQ(memcmp(&sd_ops, &empty, sizeof sd_ops), 0) << "no slot may be filled";
        // The check comes after the whole set-up: the log holds every ioctl and then the close.
        std::vector<std::string> expected = asked.setup;
        expected.push_back("close");
        EXPECT_EQ(log_lines(), expected) << "a refused device is closed and gets no byte";
        return;
    }
    // On acceptance, the granted rate becomes sd_dsp_rate and init makes it the mixer's rate.
    ASSERT_EQ(c.install(0, 0, 0), 1);
    EXPECT_STREQ(sd_dsp_refusal, "");
    EXPECT_EQ(log_lines(), asked.setup);
    EXPECT_EQ(sd_dsp_rate, c.played_rate);
    sd_ops.init();
    EXPECT_EQ(sd_mixer_rate, c.played_rate);
    // Closes the descriptor so the next test starts without one.
    sd_ops.close();
}

// The fake parses these with atoi. "16", "8" and "64" are the formats that the refusal texts call
// signed 16-bit, unsigned 8-bit and signed 8-bit; "0" and "1" answer SNDCTL_DSP_STEREO.
const char s16[] = "16", u8[] = "8", s8[] = "64", mono[] = "0", stereo[] = "1";

// The cases bound the rate: 8000 to 96000 Hz are played, while 7999, 192000, zero and negative
// rates are refused. A refusal names the granted format, channel count and rate, with thousands
// separators, and then what the driver needs. The rate range appears only when the rate is at
// fault. A format without a name shows in hex, so 4096 prints as 0x1000.
INSTANTIATE_TEST_SUITE_P(
    Dsp, SdDspGrant,
    ::testing::Values(
        GrantCase{"dsp8_same", sd_dsp8_init, "21700", u8, mono, 21700, ""},
        GrantCase{"dsp8_22050", sd_dsp8_init, "22050", nullptr, nullptr, 22050, ""},
        GrantCase{"dsp8_44100", sd_dsp8_init, "44100", nullptr, nullptr, 44100, ""},
        GrantCase{"dsp8_48000", sd_dsp8_init, "48000", nullptr, nullptr, 48000, ""},
        GrantCase{"dsp8_lowest", sd_dsp8_init, "8000", nullptr, nullptr, 8000, ""},
        GrantCase{"dsp16_44100", sd_dsp16_init, "44100", nullptr, nullptr, 44100, ""},
        GrantCase{"dsp16_48000", sd_dsp16_init, "48000", nullptr, nullptr, 48000, ""},
        GrantCase{"dsp16_96000", sd_dsp16_init, "96000", nullptr, nullptr, 96000, ""},
        GrantCase{"dsp8_zero", sd_dsp8_init, "0", nullptr, nullptr, 0,
                  "/dev/dsp grants unsigned 8-bit mono at 0 Hz; the 8-bit device needs unsigned 8-bit mono "
                  "at 8,000 to 96,000 Hz"},
        GrantCase{"dsp8_negative", sd_dsp8_init, "-1", nullptr, nullptr, 0,
                  "/dev/dsp grants unsigned 8-bit mono at -1 Hz; the 8-bit device needs unsigned 8-bit mono "
                  "at 8,000 to 96,000 Hz"},
        GrantCase{"dsp8_too_low", sd_dsp8_init, "7999", nullptr, nullptr, 0,
                  "/dev/dsp grants unsigned 8-bit mono at 7,999 Hz; the 8-bit device needs unsigned 8-bit mono "
                  "at 8,000 to 96,000 Hz"},
        GrantCase{"dsp16_192000", sd_dsp16_init, "192000", nullptr, nullptr, 0,
                  "/dev/dsp grants signed 16-bit stereo at 192,000 Hz; the 16-bit device needs signed 16-bit "
                  "stereo at 8,000 to 96,000 Hz"},
        GrantCase{"dsp8_s16_stereo", sd_dsp8_init, "22050", s16, stereo, 0,
                  "/dev/dsp grants signed 16-bit stereo at 22,050 Hz; the 8-bit device needs unsigned 8-bit "
                  "mono: answer 2"},
        GrantCase{"dsp8_s16_mono", sd_dsp8_init, nullptr, s16, nullptr, 0,
                  "/dev/dsp grants signed 16-bit mono at 21,700 Hz; the 8-bit device needs unsigned 8-bit mono"},
        GrantCase{"dsp8_stereo", sd_dsp8_init, nullptr, nullptr, stereo, 0,
                  "/dev/dsp grants unsigned 8-bit stereo at 21,700 Hz; the 8-bit device needs unsigned 8-bit "
                  "mono"},
        GrantCase{"dsp8_signed", sd_dsp8_init, nullptr, s8, nullptr, 0,
                  "/dev/dsp grants signed 8-bit mono at 21,700 Hz; the 8-bit device needs unsigned 8-bit mono"},
        GrantCase{"dsp16_u8_mono", sd_dsp16_init, nullptr, u8, mono, 0,
                  "/dev/dsp grants unsigned 8-bit mono at 32,000 Hz; the 16-bit device needs signed 16-bit "
                  "stereo: answer 1"},
        GrantCase{"dsp16_mono", sd_dsp16_init, "48000", nullptr, mono, 0,
                  "/dev/dsp grants signed 16-bit mono at 48,000 Hz; the 16-bit device needs signed 16-bit "
                  "stereo"},
        GrantCase{"dsp16_odd_format", sd_dsp16_init, nullptr, "4096", nullptr, 0,
                  "/dev/dsp grants format 0x1000 stereo at 32,000 Hz; the 16-bit device needs signed 16-bit "
                  "stereo"}),
    [](const ::testing::TestParamInfo<GrantCase> &info) { return std::string(info.param.label); });

// Each test name takes its label, dsp8 or dsp16.
INSTANTIATE_TEST_SUITE_P(Dsp, SdDspDriver, ::testing::ValuesIn(dsp_cases),
                         [](const ::testing::TestParamInfo<DspCase> &info) { return std::string(info.param.label); });

// Runs one tick from a sample through the 16-bit stereo mixer to the device. The write goes
// through the interposed write, so the log holds the exact bytes.
TEST_F(SdDriver, MixedTickReachesDeviceByteForByte)
{
    ASSERT_EQ(sd_dsp16_init(0, 0, 0), 1);
    sd_ops.init();
    sd_ops.set_master_volume(64);
    static const int8_t sample[4] = {100, -100, 50, -50};
    // A looped 4-byte sample whose loop covers all of it, so the fourth frame wraps to byte 0.
    sd_ops.set_sample(1, sample, 4, 0, 4, 1);
    sd_ops.set_channel_count(1);
    sd_ops.select_channel(0);
    sd_ops.play_sample(1);
    sd_ops.set_volume(64);
    sd_ops.set_panning(0);
    sd_ops.set_period(sd_tracker_clock / sd_mixer_rate); // one byte per output frame
    sd_ops.set_offset(0);

    uint8_t tick[4 * 4];
    // The last argument 1 asks for 16-bit output, 4 bytes per stereo frame.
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
    // Each 16-bit value appears low byte first: -12900 is 0xCD9C and shows as 9ccd, and 6450 is
    // 0x1932 and shows as 3219.
    EXPECT_EQ(lines.back(), "write 16 9ccd000032190000cee6000064320000");
}

TEST_F(SdDriver, NoSoundNeverOpensAndLeavesMixerUnset)
{
    // The silent driver installs without opening anything. Its init slot is sd_nosound_mixer_init,
    // and the four device slots all point at one no-op.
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
    // Its init leaves the rate at the 44100 that SetUp stored.
    EXPECT_EQ(sd_mixer_rate, 44100);
    // The entry for gain 129 and byte 1 is expected to read 0 after this init.
    EXPECT_EQ(sd_volume_table[129 * 256 + 1], 0);
    EXPECT_TRUE(log_lines().empty()) << "the silent device touches no /dev/dsp";

    // The channel operations still record the player's requests.
    sd_ops.select_channel(3);
    sd_ops.set_volume(40);
    EXPECT_EQ(sd_requested[3].volume, 40);
}

TEST(SdDriverExtras, DetectOperationsReportPresent)
{
    // Both detect functions report the device present without any call reaching the fake.
    EXPECT_EQ(sd_dsp8_detect(), 1);
    EXPECT_EQ(sd_dsp16_detect(), 1);
}

} // namespace
