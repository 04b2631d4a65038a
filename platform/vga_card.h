// State of the modelled card, shared by the files of the console-graphics layer.
#pragma once
#include "platform/vga.h"

struct vga_card {
    const vga_modeinfo *mode;   // null in TEXT
    int32_t start;              // display start in bytes, as vga_setdisplaystart counts it
    int32_t plane;              // selected plane of a planar mode
    uint8_t palette[256][3];    // 6-bit components
};

extern vga_card vga_state;
extern uint8_t vga_memory[vga_memory_size];

// Bytes of video memory that one screen of the mode covers (in each plane when planar).
int32_t vga_screen_bytes(const vga_modeinfo *m);

// Terminal keys: raw mode while a graphics mode is set. vga_keys_raw is true when the
// terminal is raw (and so needs putting back); vga_keys_put_back is safe in a signal handler.
bool vga_keys_raw();
void vga_keys_put_back();

// The virtual console in graphics mode while a graphics mode is shown on the framebuffer: true
// when it is (and so needs putting back); vga_console_text is safe in a signal handler.
bool vga_console_graphics();
void vga_console_text();

// The process exit and the fatal signals put the terminal and the console back while guarded.
void vga_exit_guard();
void vga_exit_unguard();

// A raw pixel value of mode m widened to 8-bit R, G, B, as the read-back gives it.
void vga_widen(const vga_modeinfo *m, uint32_t v, uint8_t *rgb);

// The Linux framebuffer, when one can be used: vga_fb_open opens it once a show (or says on
// standard error why it cannot be used), vga_fb_shown is true while it is open and so shows the
// picture, vga_fb_blank paints its visible area black, and each display start change presents
// the visible screen.
void vga_fb_open();
bool vga_fb_shown();
void vga_fb_blank();
void vga_fb_present();
void vga_fb_close();
