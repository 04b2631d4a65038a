// The X11 display back-end of Xvorta: its module state, the pixel-size answer and the eight sets.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdint>

constexpr int32_t vid_x11_image_buf_size = 640 * 480 * 4;

extern Display *vid_x11_display;
extern int32_t vid_x11_screen;
extern Visual *vid_x11_visual;
extern GC vid_x11_gc;
extern int32_t vid_x11_depth;
extern int32_t vid_x11_bytes_per_pixel;
extern Colormap vid_x11_colormap;
extern XColor vid_x11_colors[256];
extern XSetWindowAttributes vid_x11_attributes;
extern Window vid_x11_window;
extern XImage *vid_x11_image;
extern uint8_t vid_x11_image_buf[vid_x11_image_buf_size];
extern int32_t vid_x11_width;
extern int32_t vid_x11_height;

// Asks the pixel-size question; 1 for double pixels, 0 for normal ones.
int32_t vid_x11_ask_double();

// The set for a screen of bytes_per_pixel (1 to 4) at normal or double pixel size: 1 to 8.
int32_t vid_x11_set_for(int32_t bytes_per_pixel, int32_t double_pixels);

// Colours of the one-byte sets, stored into vid_x11_colors.
void vid_x11_fill_gray();
void vid_x11_fill_raster();

int32_t vid_x11_gray_init();
int32_t vid_x11_raster_init();
int32_t vid_x11_rgb565_init();
int32_t vid_x11_rgb565_x2_init();
int32_t vid_x11_copy32_init();
int32_t vid_x11_copy32_x2_init();
int32_t vid_x11_rgb888_init();

void vid_x11_gray_blit(void *dst, const uint32_t *src, uint32_t count);
void vid_x11_raster_blit(void *dst, const uint32_t *src, uint32_t count);
void vid_x11_rgb565_blit(void *dst, const uint32_t *src, uint32_t count);
void vid_x11_rgb565_x2_blit(void *dst, const uint32_t *src, uint32_t count);
void vid_x11_copy32_blit(void *dst, const uint32_t *src, uint32_t count);
void vid_x11_copy32_x2_blit(void *dst, const uint32_t *src, uint32_t count);
void vid_x11_rgb888_blit(void *dst, const uint32_t *src, uint32_t count);
