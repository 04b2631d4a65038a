// The six display operations of the X11 back-end: window, colormap, image and puts.
// This file calls nothing but Xlib and is built with -fno-plt, so Xlib takes no
// procedure-linkage slots: those stay the same in vorta and Xvorta.
#include "display/vid.h"
#include "xgraft/vid_x11.h"

#include <cstdio>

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

int32_t vid_init()
{
    return 1;
}

// The runtime's exit line gives no reason, so say on standard error which display could not
// be opened. XDisplayName gives DISPLAY's value, or "" when it is unset or empty.
static void vid_x11_tell_no_display()
{
    const char *name = XDisplayName(nullptr);
    if (*name)
        std::fprintf(stderr, "Xvorta: cannot open the X display \"%s\" (DISPLAY=%s)\n", name, name);
    else
        std::fprintf(stderr, "Xvorta: cannot open an X display: DISPLAY is not set\n");
}

int32_t vid_open(int32_t width, int32_t height, int32_t, int32_t)
{
    int32_t double_pixels = vid_x11_ask_double();
    if (double_pixels) {
        width *= 2;
        height *= 2;
    }

    vid_x11_display = XOpenDisplay(nullptr);
    if (!vid_x11_display) {
        vid_x11_tell_no_display();
        return 0;
    }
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
