// The pixel-size question of the X11 back-end and the colours of its one-byte sets.
#include <cstdio>

#include "display/vid_line.h"
#include "xgraft/vid_x11.h"

static void vid_x11_color(int32_t i, int32_t red, int32_t green, int32_t blue)
{
    XColor &c = vid_x11_colors[i];
    c.pixel = (unsigned long)i;
    c.red = (unsigned short)red;
    c.green = (unsigned short)green;
    c.blue = (unsigned short)blue;
    c.flags = DoRed | DoGreen | DoBlue;
}

// 96 greys, 0 to (95 * 65,535) / 96.
void vid_x11_fill_gray()
{
    for (int32_t i = 0; i < 96; i++) {
        int32_t v = i * 65535 / 96;
        vid_x11_color(i, v, v, v);
    }
}

// 64 reds in cells 0 to 63; cell 128 + j holds green level j & 15 and blue level j >> 4.
// Cells 64 to 127 are left as they are.
void vid_x11_fill_raster()
{
    for (int32_t i = 0; i < 64; i++)
        vid_x11_color(i, i * 65535 / 64, 0, 0);
    for (int32_t j = 0; j < 128; j++)
        vid_x11_color(128 + j, 0, (j & 15) * 0x1111, (j >> 4) * 65535 / 7);
}

int32_t vid_x11_ask_double()
{
    std::fputs("Choose pixel size:\n"
               "1 - Normal pixels (Grayscale in 8-bit)\n"
               "2 - Double pixels (Colour in 8-bit)\n",
               stdout);
    std::fflush(stdout);
    char line[100];
    vid_read_line(line, sizeof line);
    // Only a first character of exactly "2" means double pixels.
    return line[0] == '2';
}
