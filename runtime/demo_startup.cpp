// Start-up: the checks and menus in their fixed order, the black screen, the music, the first pictures.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "assets/assets.h"
#include "display/vid.h"
#include "music/music.h"
#include "picture/iff.h"
#include "picture/pal.h"
#include "runtime/demo.h"
#include "sound/sd.h"

[[noreturn]] static void demo_fatal(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    demo_exit(1);
}

// Why the chosen /dev/dsp could not be used, on standard error: the failure line on standard
// output says only that it failed. Without the device at all, the likely cause is a desktop
// whose sound server offers no OSS device; the README tells how to play through it.
static void demo_sound_failure_reason()
{
    if (music_device != 1 && music_device != 2)
        return;
    if (sd_dsp_refusal[0]) {
        std::fprintf(stderr, "vorta: %s\n", sd_dsp_refusal);
        return;
    }
    if (sd_dsp_open_errno == 0)
        return;
    std::fprintf(stderr, "vorta: cannot open /dev/dsp: %s\n", std::strerror(sd_dsp_open_errno));
    if (sd_dsp_open_errno == ENOENT)
        std::fputs("vorta: no OSS device; to play through a desktop's sound server, see "
                   "\"Watching and hearing it\" in the README\n",
                   stderr);
}

void demo_startup()
{
    if (!vid_init())
        demo_fatal(demo_text_init_failed);
    if (!music_select_device()) {
        demo_sound_failure_reason();
        vid_close();
        demo_fatal(demo_text_sound_failed);
    }
    if (!vid_open(demo_width, demo_height, 32, 2)) {
        vid_close();
        demo_fatal(demo_text_mode_failed);
    }

    // Black into both display pages.
    std::memset(demo_frame1, 0, demo_pixels * 4);
    vid_show(demo_frame1);
    vid_show(demo_frame1);

    for (const sync_record *r = demo_sync_table; r->callback; r++)
        music_sync_register(r);
    music_load(mod_music);
    music_start(music_tick_hz);

    // The mask buffer doubles as the palette: the body then overwrites the palette bytes.
    iff_decode(pic_wipe1, demo_wipe_map, demo_wipe_map);
    iff_decode(pic_opening, demo_pic8, demo_pic8_palette);
    pal_convert(demo_pic8, demo_pic8_palette, demo_frame1, demo_pixels);
}
