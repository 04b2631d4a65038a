// Console display back-end: the mode menu, the mode set, page flipping and the Esc poll.
#include <cstdio>

#include "display/svga/vid_svga.h"
#include "display/vid.h"
#include "display/vid_line.h"
#include "platform/vga.h"

int32_t vid_page;
int32_t vid_page_size;

// Page sizes are one screen in bytes (the planar key 2: 19,200 in each of four planes).
// Keys 1 to 3 are not asked: the plain VGA modes are taken to be there.
const vid_key vid_keys[vid_key_count] = {
    {'1', G320x200x256, 0, 0, 3},
    {'2', G320x240x256, 0, 76800, 6},
    {'3', G360x480x256, 0, 0, 7},
    {'4', G320x200x32K, 1, 128000, 9},
    {'5', G320x200x64K, 1, 128000, 12},
    {'6', G320x200x16M, 1, 192000, 15},
    {'7', G320x200x16M32, 1, 256000, 18},
    {'8', G640x480x256, 1, 307200, 4},
    {'9', G640x480x32K, 1, 0, 10},
    {'A', G640x480x64K, 1, 0, 13},
};

// "strethed" is the menu's own spelling.
static const char vid_menu_text[] =
    "Please select display mode:\n"
    "VGA modes:\n"
    "1 - 320x200x8bit (Grayscale strethed)\n"
    "2 - 320x240x8bit (Grayscale tweak)\n"
    "3 - 360x480x8bit (Raster tweak, slow)\n"
    "Lowres SVGA modes:\n"
    "4 - 320x200x15bit (Stretched)\n"
    "5 - 320x200x16bit (Stretched)\n"
    "6 - 320x200x24bit (Stretched)\n"
    "7 - 320x200x32bit (Stretched)\n"
    "Hires SVGA modes:\n"
    "8 - 640x480x8bit (Slow raster)\n"
    "9 - 640x480x15bit (Slow)\n"
    "A - 640x480x16bit (Slow)\n"
    "Note: This demo runs internally in 320x240x32b\n";

int32_t vid_init()
{
    return 1;
}

static const vid_key *vid_find_key(char c)
{
    if (c >= 'a' && c <= 'z')
        c = (char)(c - 'a' + 'A');
    for (const vid_key &k : vid_keys)
        if (k.key == c)
            return &k;
    return nullptr;
}

// The console back-end takes none of the four arguments.
int32_t vid_open(int32_t, int32_t, int32_t, int32_t)
{
    char line[80];
    std::fputs(vid_menu_text, stdout);
    std::fflush(stdout);
    vid_read_line(line, sizeof line);
    const vid_key *k = vid_find_key(line[0]);
    if (!k)
        return 0;
    if (k->ask && !vga_hasmode(k->mode))
        return 0;
    vga_setmode(k->mode);
    vid_page_size = k->page_size;
    vid_page = 0;
    vid_install(k->set_id);
    return 1;
}

// Converts into page vid_page, then shows it: from the second frame on, the page drawn into
// is the one off screen. The blitters take the window pointer only as "page 1".
void vid_show(const uint32_t *frame)
{
    vid_blit(vid_page ? graph_mem : nullptr, frame, 76800);
    vga_setdisplaystart(vid_page * vid_page_size);
    vid_page = 1 - vid_page;
}

// Keys before the first Esc are dropped; keys behind it stay queued.
int32_t vid_esc_pressed()
{
    for (;;) {
        int32_t key = vga_getkey();
        if (key == 27)
            return 1;
        if (key == 0)
            return 0;
    }
}

void vid_restore()
{
    vga_setmode(TEXT);
}

void vid_close()
{
}
