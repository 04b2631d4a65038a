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

// Terminal keys: raw mode while a graphics mode is set.
void vga_keys_raw();
void vga_keys_restore();

// The Linux framebuffer, when one can be used.
void vga_fb_open();
void vga_fb_present();
void vga_fb_close();
