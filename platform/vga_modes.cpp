// Mode table of the modelled card, mode setting and the modes marked missing.
#include <cstring>

#include "platform/vga_card.h"

static const vga_modeinfo vga_modes[] = {
    {G320x200x256, 320, 200, 1, 320, 0},
    {G320x240x256, 320, 240, 1, 80, 1},
    {G360x480x256, 360, 480, 1, 90, 1},
    {G640x480x256, 640, 480, 1, 640, 0},
    {G320x200x32K, 320, 200, 2, 640, 0},
    {G320x200x64K, 320, 200, 2, 640, 0},
    {G320x200x16M, 320, 200, 3, 960, 0},
    {G640x480x32K, 640, 480, 2, 1280, 0},
    {G640x480x64K, 640, 480, 2, 1280, 0},
    {G320x200x16M32, 320, 200, 4, 1280, 0},
};
constexpr int32_t vga_mode_count = sizeof vga_modes / sizeof vga_modes[0];

static bool vga_missing[vga_mode_count];

vga_card vga_state;

static int32_t vga_find(int32_t mode)
{
    for (int32_t i = 0; i < vga_mode_count; i++)
        if (vga_modes[i].mode == mode)
            return i;
    return -1;
}

int32_t vga_screen_bytes(const vga_modeinfo *m)
{
    return m->height * m->line_bytes;
}

int32_t vga_hasmode(int32_t mode)
{
    int32_t i = vga_find(mode);
    return i >= 0 && !vga_missing[i];
}

void vga_markmissing(int32_t mode, int32_t missing)
{
    int32_t i = vga_find(mode);
    if (i >= 0)
        vga_missing[i] = missing != 0;
}

int32_t vga_setmode(int32_t mode)
{
    if (mode == TEXT) {
        vga_fb_close();
        vga_console_text();
        vga_keys_put_back();
        vga_exit_unguard();
        vga_state.mode = nullptr;
        return 0;
    }
    if (!vga_hasmode(mode))
        return -1;
    // A mode set starts from black memory, a black palette, page 0 and plane 0.
    std::memset(vga_memory, 0, sizeof vga_memory);
    std::memset(vga_state.palette, 0, sizeof vga_state.palette);
    vga_state.mode = &vga_modes[vga_find(mode)];
    vga_state.start = 0;
    vga_state.plane = 0;
    graph_mem = vga_memory;
    // The console goes to graphics only when the picture is shown on the framebuffer, which is
    // opened first (each mode set of a headless show tries again): without one a text console
    // is left as it is, so that the notice saying why, and the menus, stay readable through the
    // show rather than a black screen.
    // The framebuffer is blackened last, once the console draws no more, since the bars around
    // the picture are written only here and would keep whatever the console drew in between.
    // The ways out are guarded before the terminal or the console changes, and unguarded
    // again when neither had to.
    vga_fb_open();
    vga_exit_guard();
    bool raw = vga_keys_raw();
    bool console = vga_fb_shown() && vga_console_graphics();
    if (!console && !raw)
        vga_exit_unguard();
    vga_fb_blank();
    return 0;
}

int32_t vga_getmode()
{
    return vga_state.mode ? vga_state.mode->mode : TEXT;
}

const vga_modeinfo *vga_getmodeinfo()
{
    return vga_state.mode;
}
