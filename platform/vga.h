// Our console-graphics layer: the calls of the console back-end and the test read-back.
#pragma once
#include <cstdint>

// The card modelled: a VGA/SVGA card with linear and four-plane modes, a palette, a display start and
// two pages, shown on the Linux framebuffer or run headless.

// Mode numbers.
constexpr int32_t TEXT = 0;
constexpr int32_t G320x200x256 = 5;
constexpr int32_t G320x240x256 = 6;    // four planes, 80 bytes a line in each
constexpr int32_t G360x480x256 = 8;    // four planes, 90 bytes a line in each
constexpr int32_t G640x480x256 = 10;
constexpr int32_t G320x200x32K = 14;
constexpr int32_t G320x200x64K = 15;
constexpr int32_t G320x200x16M = 16;
constexpr int32_t G640x480x32K = 17;
constexpr int32_t G640x480x64K = 18;
constexpr int32_t G320x200x16M32 = 33;

// Video memory: two pages of the largest mode (640x480 at two bytes a pixel). In the planar
// modes each plane is a 64 KB block of it.
constexpr int32_t vga_memory_size = 2 * 640 * 480 * 2;
constexpr int32_t vga_plane_size = 65536;

// The video window: the start of video memory in the linear modes, the start of the selected
// plane in the planar modes (the plane that the last vga_copytoplane wrote).
extern uint8_t *graph_mem;

// Sets a mode and clears video memory; TEXT gives the console back. 0 on success, -1 for a
// mode that the card lacks. While a graphics mode is set, a terminal on standard input is in
// raw, non-blocking mode, and while its picture is shown on the framebuffer a virtual console
// is in graphics mode; both are restored on TEXT, at exit and on fatal signals.
int32_t vga_setmode(int32_t mode);
// Non-zero when the card offers the graphics mode.
int32_t vga_hasmode(int32_t mode);
// index 0 to 255, components 6-bit (0 to 63; higher bits are dropped).
int32_t vga_setpalette(int32_t index, int32_t red, int32_t green, int32_t blue);
// Shows video memory from a byte offset; in the planar modes the offset counts the bytes of
// all four planes, so each plane is shown from offset / 4. Offsets that would show memory
// past the card are refused with -1.
int32_t vga_setdisplaystart(int32_t address);
// Copies a width x height block into one plane of a planar mode and leaves that plane
// selected. Blocks that would leave the plane are refused.
void vga_copytoplane(const uint8_t *src, int32_t src_pitch, int32_t dst_offset, int32_t dst_pitch,
                     int32_t width, int32_t height, int32_t plane);
// Writes one whole line of the current mode; lines count from the start of video memory, so
// lines past the screen's height reach the second page. -1 for a line past the card.
int32_t vga_drawscanline(int32_t line, const uint8_t *pixels);
// The next key code without waiting, 0 when none is queued. Reads one byte at a time, so
// bytes behind it stay queued.
int32_t vga_getkey();

// Read-back for tests and the framebuffer: the mode's size, and the visible screen.
struct vga_modeinfo {
    int32_t mode;
    int32_t width, height;
    int32_t bytes_per_pixel;
    int32_t line_bytes;          // a line in video memory; in the planar modes, in each plane
    int32_t planar;
};
// The current mode's geometry; null in TEXT.
const vga_modeinfo *vga_getmodeinfo();
int32_t vga_getmode();
int32_t vga_getdisplaystart();
void vga_getpalette(int32_t index, int32_t *red, int32_t *green, int32_t *blue);
// The raw value of a visible pixel (palette index, 15/16-bit word, or 0x00RRGGBB), display
// start and planes applied; 0 outside the screen or in TEXT.
uint32_t vga_peek(int32_t x, int32_t y);
// The visible screen as 8-bit R, G, B bytes, width x height x 3 of them, with the palette's
// and the 15/16-bit fields' components widened to 8 bits. 0 when no graphics mode is set or
// size is too small.
int32_t vga_readback(uint8_t *rgb, int32_t size);
// Marks a mode as missing from the card (or offered again).
void vga_markmissing(int32_t mode, int32_t missing);
