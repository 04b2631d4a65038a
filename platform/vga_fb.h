// The Linux framebuffer as a monitor: the visible screen of the current mode fills the largest
// centred 4:3 rectangle of the framebuffer's visible area, as the mode would fill a monitor.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

// The visible area of a framebuffer and its pixel layout.
struct vga_fb_format {
    int32_t bytes_per_pixel;    // 2, 3 or 4
    int32_t line_bytes;
    int32_t width, height;      // the visible size
    int32_t red_offset, red_length;
    int32_t green_offset, green_length;
    int32_t blue_offset, blue_length;
};

// The largest centred 4:3 rectangle of a width x height screen.
struct vga_fb_rect {
    int32_t x, y, width, height;
};
vga_fb_rect vga_fb_picture(int32_t width, int32_t height);

// Nearest-neighbour scaling, each direction on its own: position d of a run of dst pixels
// shows position (d * src) / dst of a run of src pixels.
inline int32_t vga_fb_nearest(int32_t d, int32_t src, int32_t dst)
{
    return (int32_t)((int64_t)d * src / dst);
}

// The widest 4:3 picture that the layer draws; wider framebuffers are not used.
constexpr int32_t vga_fb_max_width = 8192;

// A pixel of the layout from 8-bit components, each keeping its top `length` bits.
uint32_t vga_fb_pixel(uint8_t red, uint8_t green, uint8_t blue, const vga_fb_format *f);

// Stores the low N bytes of pixel v at d in the byte order given, by default the host's: the
// kernel's framebuffer drivers hold a pixel as a host word (32 bits), half-word (16) or the
// 24 bits of one, so that is what the device expects.
template <int N, std::endian Order = std::endian::native>
inline void vga_fb_store(uint8_t *d, uint32_t v)
{
    static_assert(Order == std::endian::little || Order == std::endian::big,
                  "framebuffer pixels are stored for little- and big-endian hosts only");
    if constexpr (N == 4) {
        // One word: the compiler turns four byte stores a pixel into a slower byte shuffle.
        if constexpr (Order != std::endian::native)
            v = __builtin_bswap32(v);
        std::memcpy(d, &v, 4);
    } else {
        for (int i = 0; i < N; i++)
            d[i] = (uint8_t)(v >> 8 * (Order == std::endian::little ? i : N - 1 - i));
    }
}

// fb is the visible area's top-left pixel. vga_fb_clear paints the whole visible area black;
// vga_fb_scale paints the current mode's visible screen (as vga_readback sees it) into the
// 4:3 rectangle and nothing outside it. Pixels are stored as vga_fb_store stores them.
void vga_fb_clear(uint8_t *fb, const vga_fb_format *f);
void vga_fb_scale(uint8_t *fb, const vga_fb_format *f);

// The framebuffer device that the first graphics mode set opens, and the ioctl through which
// its two information requests are asked; tests stand a file and a fake ioctl in for them.
extern const char *vga_fb_device;
extern int (*vga_fb_ioctl)(int fd, unsigned long request, void *arg);
