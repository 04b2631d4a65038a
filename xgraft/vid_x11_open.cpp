// The six display operations of the X11 back-end: pixel-size menu, window, image and puts.
#include <cstdio>
#include <unistd.h>

#include "display/vid.h"
#include "xgraft/vid_x11.h"

Display *vid_x11_display;
int32_t vid_x11_screen;
Visual *vid_x11_visual;
GC vid_x11_gc;
int32_t vid_x11_depth;
int32_t vid_x11_bytes_per_pixel;
Colormap vid_x11_colormap;
XColor vid_x11_colors[256];
XSetWindowAttributes vid_x11_attributes;
Window vid_x11_window;
XImage *vid_x11_image;
uint8_t vid_x11_image_buf[vid_x11_image_buf_size];
int32_t vid_x11_width;
int32_t vid_x11_height;

void vid_x11_read_line(char *buf, int32_t size)
{
    int32_t n = 0;
    char c;
    while (read(0, &c, 1) == 1 && c != '\n')
        if (n < size - 1)
            buf[n++] = c;
    buf[n] = 0;
}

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

int32_t vid_init()
{
    return 1;
}

int32_t vid_open(int32_t width, int32_t height, int32_t, int32_t)
{
    std::fputs("Choose pixel size:\n"
               "1 - Normal pixels (Grayscale in 8-bit)\n"
               "2 - Double pixels (Colour in 8-bit)\n",
               stdout);
    std::fflush(stdout);
    char line[100];
    vid_x11_read_line(line, sizeof line);
    int32_t double_pixels = line[0] == '2';
    if (double_pixels) {
        width *= 2;
        height *= 2;
    }

    vid_x11_display = XOpenDisplay(nullptr);
    if (!vid_x11_display)
        return 0;
    vid_x11_screen = DefaultScreen(vid_x11_display);
    vid_x11_visual = DefaultVisual(vid_x11_display, vid_x11_screen);
    vid_x11_gc = DefaultGC(vid_x11_display, vid_x11_screen);
    vid_x11_depth = DefaultDepth(vid_x11_display, vid_x11_screen);
    vid_x11_bytes_per_pixel = vid_x11_depth / 8;
    if (vid_x11_bytes_per_pixel < 1 || vid_x11_bytes_per_pixel > 4) {
        vid_blitter = vid_blit_none;
        return 0;
    }

    Window root = RootWindow(vid_x11_display, vid_x11_screen);
    if (vid_x11_bytes_per_pixel == 1) {
        vid_x11_colormap = XCreateColormap(vid_x11_display, root, vid_x11_visual, AllocAll);
        if (double_pixels)
            vid_x11_fill_raster();
        else
            vid_x11_fill_gray();
    }
    vid_x11_attributes.backing_store = NotUseful;
    vid_x11_attributes.colormap = vid_x11_colormap;
    vid_x11_window = XCreateWindow(vid_x11_display, root, 0, 0, (unsigned)width, (unsigned)height, 4,
                                   vid_x11_depth, InputOutput, vid_x11_visual,
                                   CWBackingStore | CWColormap, &vid_x11_attributes);
    XStoreName(vid_x11_display, vid_x11_window, "Velkor 5 in X");
    XMapWindow(vid_x11_display, vid_x11_window);
    XSync(vid_x11_display, False);

    int32_t line_bytes = width * (vid_x11_bytes_per_pixel > 2 ? 4 : vid_x11_bytes_per_pixel);
    vid_x11_image = XCreateImage(vid_x11_display, vid_x11_visual, (unsigned)vid_x11_depth, ZPixmap, 0,
                                 nullptr, (unsigned)width, (unsigned)height, 32, line_bytes);
    if (!vid_x11_image)
        return 0;
    vid_x11_image->bitmap_unit = 32;
    vid_x11_width = width;
    vid_x11_height = height;

    if (vid_x11_bytes_per_pixel == 1)
        XStoreColors(vid_x11_display, vid_x11_colormap, vid_x11_colors, double_pixels ? 256 : 96);
    vid_install(vid_x11_set_for(vid_x11_bytes_per_pixel, double_pixels));
    return 1;
}

void vid_show(const uint32_t *frame)
{
    vid_blit(vid_x11_image_buf, frame, 76800);
    XSync(vid_x11_display, False);
    vid_x11_image->data = (char *)vid_x11_image_buf;
    XPutImage(vid_x11_display, vid_x11_window, vid_x11_gc, vid_x11_image, 0, 0, 0, 0,
              (unsigned)vid_x11_width, (unsigned)vid_x11_height);
    XFlush(vid_x11_display);
}

// The X11 build reads no keyboard: the show always runs to its end.
int32_t vid_esc_pressed()
{
    return 0;
}

void vid_restore()
{
    XDestroyWindow(vid_x11_display, vid_x11_window);
    XCloseDisplay(vid_x11_display);
}

void vid_close()
{
}
