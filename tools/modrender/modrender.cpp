// Renders a tracker module to a WAV file through the demo's own player and mixer, tick by tick.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "music/music.h"
#include "music/pt.h"
#include "sound/sd.h"
#include "tools/filewrite/file_write.h"

// The cap that modrender_parse_seconds enforces; main's default of 600 and the usage text repeat
// the same number, so a change here must reach them too.
constexpr double modrender_most_seconds = 600;

static void modrender_usage()
{
    std::fprintf(stderr,
                 "usage: modrender [-d 1|2] [-s SECONDS] MODULE OUT.wav\n"
                 "  -d 1  unsigned 8-bit mono at 21,700 Hz (the 8-bit device)\n"
                 "  -d 2  signed 16-bit stereo at 32,000 Hz (the 16-bit device, default)\n"
                 "  -s    longest rendering, in seconds: more than 0, at most 600 (the default)\n"
                 "Renders until the song freezes (speed 0) or its order index moves back.\n");
}

// Stores v least significant byte first, the byte order RIFF fields use: 36 becomes 24 00 00 00.
static void modrender_put32(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

static void modrender_put16(uint8_t *p, uint16_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

// A 44-byte RIFF/WAVE header for PCM data of the given size.
static void modrender_wav_header(uint8_t *h, int32_t device, uint32_t data_bytes)
{
    // Device 1 is 8-bit mono at 21,700 Hz; any other value is treated as 16-bit stereo at 32,000
    // Hz, matching the rates the mixer is set up with in main.
    uint16_t channels = device == 1 ? 1 : 2;
    uint16_t bits = device == 1 ? 8 : 16;
    uint32_t rate = device == 1 ? 21700 : 32000;
    std::memcpy(h, "RIFF", 4);
    // The RIFF size counts everything after its own eight bytes: the 36 header bytes that follow
    // it plus the sample data.
    modrender_put32(h + 4, 36 + data_bytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    // A fmt chunk of 16 bytes with format tag 1, plain PCM.
    modrender_put32(h + 16, 16);
    modrender_put16(h + 20, 1);
    modrender_put16(h + 22, channels);
    modrender_put32(h + 24, rate);
    // Bytes per second: 32,000 × 2 × 16 / 8 = 128,000 for device 2, and 21,700 × 1 × 8 / 8 =
    // 21,700 for device 1.
    modrender_put32(h + 28, rate * channels * bits / 8);
    // Block align is 4 bytes per sample frame for device 2 and 1 for device 1.
    modrender_put16(h + 32, (uint16_t)(channels * bits / 8));
    modrender_put16(h + 34, bits);
    std::memcpy(h + 36, "data", 4);
    modrender_put32(h + 40, data_bytes);
}

// SECONDS: decimal digits with an optional fraction (12, 0.5), more than 0 and at most
// modrender_most_seconds; no sign, exponent, space or word such as "inf".
static bool modrender_parse_seconds(const char *s, double *seconds)
{
    // For "12.5", whole is 2, fraction is 1 and length is 4, so s[4] is the terminator and the
    // text passes. For "12." the fraction is 0, ".5" has no whole digits and "1e3" stops at 'e',
    // so all three are rejected.
    size_t whole = std::strspn(s, "0123456789");
    size_t fraction = s[whole] == '.' ? std::strspn(s + whole + 1, "0123456789") : 0;
    size_t length = whole + (s[whole] == '.' ? 1 + fraction : 0);
    if (whole == 0 || (s[whole] == '.' && fraction == 0) || s[length] != '\0')
        return false;
    // Only digits and at most one point remain, so strtod reads the whole string and needs no end
    // pointer.
    double v = std::strtod(s, nullptr);
    // The negated test also rejects a NaN; v > 0 turns away "0" and "0.000".
    if (!(v > 0 && v <= modrender_most_seconds))
        return false;
    *seconds = v;
    return true;
}

// DEVICE: 1 or 2, nothing else.
static bool modrender_parse_device(const char *s, int32_t *device)
{
    // Exact comparison rejects "01", "2 " and the empty string.
    if (std::strcmp(s, "1") != 0 && std::strcmp(s, "2") != 0)
        return false;
    *device = s[0] - '0';
    return true;
}

// Ticks until the song freezes or goes back to an earlier order, or the time runs out.
static std::vector<uint8_t> modrender_song(int32_t device, double seconds)
{
    std::vector<uint8_t> pcm;
    uint32_t rate = device == 1 ? 21700 : 32000;
    // One byte per sample frame for 8-bit mono, four for 16-bit stereo.
    uint32_t bytes_per_second = device == 1 ? rate : rate * 4;
    // The limit in bytes: 600 s on device 2 gives 76,800,000. The test runs before each tick, so
    // the output can pass it by up to one tick's bytes.
    double limit = seconds * bytes_per_second;
    int32_t last_order = 0;
    while ((double)pcm.size() < limit) {
        uint32_t length = music_play_tick(music_pipe_buffer, device);
        // A smaller order index means the song looped. This test comes before the append, so the
        // tick that jumped back adds nothing.
        if (pt_order_index < last_order)
            break;
        last_order = pt_order_index;
        pcm.insert(pcm.end(), music_pipe_buffer, music_pipe_buffer + length);
        // A frozen song's last tick is kept before stopping.
        if (pt_speed == 0)
            break;
    }
    return pcm;
}

int main(int argc, char **argv)
{
    int32_t device = 2;
    double seconds = 600;
    int arg = 1;
    // Options come in pairs. The loop stops at the first argument not starting with '-' or when no
    // value follows. A later -d or -s overrides an earlier one.
    for (; arg + 1 < argc && argv[arg][0] == '-'; arg += 2) {
        const char *option = argv[arg], *value = argv[arg + 1];
        const char *wanted;
        // A known option with a bad value reports and exits. The same option with a good value
        // continues. Anything else ends option parsing and is left to the argument count below.
        if (std::strcmp(option, "-d") == 0 && !modrender_parse_device(value, &device))
            wanted = "a device (1 or 2)";
        else if (std::strcmp(option, "-s") == 0 && !modrender_parse_seconds(value, &seconds))
            wanted = "a number of seconds (more than 0, at most 600)";
        else if (std::strcmp(option, "-d") == 0 || std::strcmp(option, "-s") == 0)
            continue;
        else
            break;
        std::fprintf(stderr, "modrender: \"%s\" is not %s\n", value, wanted);
        modrender_usage();
        return 2;
    }
    // Exactly MODULE and OUT.wav must remain, so an unknown option or a lone trailing flag ends
    // here with the usage text.
    if (argc - arg != 2) {
        modrender_usage();
        return 2;
    }
    std::vector<uint8_t> module;
    std::string why;
    if (!file_read_whole(argv[arg], module, &why)) {
        std::fprintf(stderr, "modrender: cannot read %s: %s\n", argv[arg], why.c_str());
        return 1;
    }

    // The silent driver brings the common operations; the mixer is then set up at the rate
    // of the chosen device, with the master volume the sound-device menu sets.
    sd_nosound_init(0, 0, 0);
    sd_mixer_init(device == 1 ? 21700 : 32000);
    sd_ops.set_master_volume(64);
    // On failure pt_error_text holds the reason printed.
    if (!music_load(asset_mut{module.data(), (uint32_t)module.size()})) {
        std::fprintf(stderr, "modrender: %s: %s\n", argv[arg], pt_error_text);
        return 1;
    }
    std::vector<uint8_t> pcm = modrender_song(device, seconds);

    // Forty-four zero bytes are reserved and filled once the data size is known.
    std::vector<uint8_t> wav(44);
    modrender_wav_header(wav.data(), device, (uint32_t)pcm.size());
    wav.insert(wav.end(), pcm.begin(), pcm.end());
    if (!file_write_whole(argv[arg + 1], wav.data(), wav.size())) {
        std::fprintf(stderr, "modrender: cannot write %s: %s\n", argv[arg + 1], std::strerror(errno));
        return 1;
    }
    std::printf("%s: %.1f s, last position %d\n", argv[arg + 1],
                (double)pcm.size() / (device == 1 ? 21700 : 128000), music_get_position());
    return 0;
}
