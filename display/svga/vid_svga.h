// Console back-end: page state, the line buffer, palettes and the ten mode sets.
#pragma once
#include <cstdint>

// The page that the next frame is drawn into, 0 or 1.
extern int32_t vid_page;
// Display-start offset of page 1 in bytes; 0 when the mode has one page.
extern int32_t vid_page_size;

// One converted display line (two 640-byte lines in set 4); its first byte is also the
// source of the one-byte copy that selects a plane.
constexpr int32_t vid_line_buf_size = 1280;
extern uint8_t vid_line_buf[vid_line_buf_size];

// Frame geometry: rows of 320 pixels, 1,280 bytes apart.
constexpr int32_t vid_frame_width = 320;
constexpr int32_t vid_frame_rows = 240;
// Row squeeze of the 200-line modes: source row = (line * 78,643) >> 16, a 16.16 step just
// under 1.2 rows, so every sixth row (6, 12, ... 234) and row 239 are never shown.
constexpr uint32_t vid_squeeze_step = 78643;
constexpr int32_t vid_squeeze_lines = 200;

// Palettes: grey96 sets entries 0 to 95; raster sets 0 to 63 (red) and 128 to 255 (green-blue).
void vid_palette_grey96();
void vid_palette_raster();
// Draws the 200 squeezed rows of frame through a line converter into lines base to base + 199.
void vid_blit_squeezed(int32_t base, const uint32_t *frame, void (*convert)(), int32_t count);

int32_t vid_g320x200x256_init();
int32_t vid_g320x240x256_init();
int32_t vid_g360x480x256_init();
int32_t vid_g640x480x256_init();
int32_t vid_g320x200x32k_init();
int32_t vid_g320x200x64k_init();
int32_t vid_g320x200x16m_init();
int32_t vid_g320x200x16m32_init();
int32_t vid_g640x480x32k_init();
int32_t vid_g640x480x64k_init();

void vid_g320x200x256_blit(void *dst, const uint32_t *frame, uint32_t count);
void vid_g320x240x256_blit(void *dst, const uint32_t *frame, uint32_t count);
void vid_g360x480x256_blit(void *dst, const uint32_t *frame, uint32_t count);
void vid_g640x480x256_blit(void *dst, const uint32_t *frame, uint32_t count);
void vid_g320x200x32k_blit(void *dst, const uint32_t *frame, uint32_t count);
void vid_g320x200x64k_blit(void *dst, const uint32_t *frame, uint32_t count);
void vid_g320x200x16m_blit(void *dst, const uint32_t *frame, uint32_t count);
void vid_g320x200x16m32_blit(void *dst, const uint32_t *frame, uint32_t count);
void vid_g640x480x32k_blit(void *dst, const uint32_t *frame, uint32_t count);
void vid_g640x480x64k_blit(void *dst, const uint32_t *frame, uint32_t count);

// The sets that vid_install knows, by set identifier.
struct vid_set {
    int32_t id;
    int32_t (*init)();
};
constexpr int32_t vid_set_count = 10;
extern const vid_set vid_sets[vid_set_count];

// The mode menu's keys.
struct vid_key {
    char key;              // the upper-cased first character of the answer
    int32_t mode;          // the mode number for vga_setmode
    int32_t ask;           // asked with vga_hasmode first
    int32_t page_size;     // vid_page_size
    int32_t set_id;        // for vid_install
};
constexpr int32_t vid_key_count = 10;
extern const vid_key vid_keys[vid_key_count];
