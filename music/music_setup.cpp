// Set-up of the music: the sound-device menu and loading the module into the player.
#include <cstdio>
#include <unistd.h>

#include "music/music.h"
#include "music/music_sync.h"
#include "music/pt.h"
#include "sound/sd.h"

std::atomic<int32_t> music_device{0};

static constexpr int music_line_size = 100;

// Reads one line from descriptor 0 byte by byte, so whatever follows it stays unread. The
// whole line is consumed; at most 99 characters are kept. Returns the first character, 0 for
// an empty line, or -1 at end of input before any character.
static int music_read_answer()
{
    char line[music_line_size];
    int kept = 0;
    bool any = false;
    char c;
    while (read(0, &c, 1) == 1) {
        any = true;
        if (c == '\n')
            break;
        if (kept < music_line_size - 1)
            line[kept++] = c;
    }
    if (!any)
        return -1;
    return kept > 0 ? (unsigned char)line[0] : 0;
}

// The device number is set before its driver is tried and stays when the driver fails.
static int32_t music_install_driver(int answer)
{
    switch (answer) {
    case '0':
        music_device = 0;
        sd_nosound_init(0, 0, 0);
        return 1;
    case '1':
        music_device = 1;
        return sd_dsp8_init(0, 0, 0);
    case '2':
        music_device = 2;
        return sd_dsp16_init(0, 0, 0);
    default:
        return 0;
    }
}

int32_t music_select_device()
{
    std::fputs("Select your sound device:\n"
               "0 - None\n"
               "1 - /dev/dsp 8-bit\n"
               "2 - /dev/dsp 16-bit\n",
               stdout);
    std::fflush(stdout);
    if (!music_install_driver(music_read_answer()))
        return 0;
    music_sync_count = 0;
    sd_ops.init();
    sd_ops.set_master_volume(64);
    sd_ops.start();
    return 1;
}

// The module is converted in place, so one module can be loaded only once.
int32_t music_load(const asset_mut &module)
{
    pt_order_index = 0;
    pt_row = 0;
    if (!pt_takemod(module.data, module.size))
        return 0;
    pt_reset();
    return 1;
}
