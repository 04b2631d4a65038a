// The mode's visible screen scaled into the 4:3 picture of a framebuffer, in its pixel layout.
#include <cstring>

#include "platform/vga_card.h"
#include "platform/vga_fb.h"

// A source value of the mode (palette index, 15/16-bit word) as a framebuffer pixel; for the
// 24- and 32-bit modes, entries 0-255, 256-511 and 512-767 hold the blue, green and red
// fields of a component.
static uint32_t vga_fb_lut[65536];
// The mode and layout that vga_fb_lut was built for (mode -1: none); 8-bit modes rebuild it at
// every present, since their palette may have changed.
static int32_t vga_fb_lut_mode = -1;
static vga_fb_format vga_fb_lut_format;

// One source line of the mode in the layout, the scaled line, and the source column of each
// column of the picture.
static uint32_t vga_fb_line[640];
alignas(64) static uint8_t vga_fb_scaled[vga_fb_max_width * 4];
static uint16_t vga_fb_columns[vga_fb_max_width];
static int32_t vga_fb_columns_src = -1, vga_fb_columns_dst = -1;

vga_fb_rect vga_fb_picture(int32_t width, int32_t height)
{
    if ((int64_t)width * 3 >= (int64_t)height * 4) {
        int32_t w = (int32_t)((int64_t)height * 4 / 3);
        return {(width - w) / 2, 0, w, height};
    }
    int32_t h = (int32_t)((int64_t)width * 3 / 4);
    return {0, (height - h) / 2, width, h};
}

static uint32_t vga_fb_field(uint8_t v, int32_t offset, int32_t length)
{
    return (uint32_t)(v >> (8 - length)) << offset;
}

uint32_t vga_fb_pixel(uint8_t red, uint8_t green, uint8_t blue, const vga_fb_format *f)
{
    return vga_fb_field(red, f->red_offset, f->red_length) |
           vga_fb_field(green, f->green_offset, f->green_length) |
           vga_fb_field(blue, f->blue_offset, f->blue_length);
}

void vga_fb_clear(uint8_t *fb, const vga_fb_format *f)
{
    for (int32_t y = 0; y < f->height; y++)
        std::memset(fb + (int64_t)y * f->line_bytes, 0, (size_t)f->width * f->bytes_per_pixel);
}

static void vga_fb_build_lut(const vga_modeinfo *m, const vga_fb_format *f)
{
    if (m->bytes_per_pixel != 1 && vga_fb_lut_mode == m->mode &&
        std::memcmp(&vga_fb_lut_format, f, sizeof *f) == 0)
        return;
    uint8_t rgb[3];
    if (m->bytes_per_pixel <= 2) {
        int32_t values = m->bytes_per_pixel == 1 ? 256 : 65536;
        for (int32_t v = 0; v < values; v++) {
            vga_widen(m, (uint32_t)v, rgb);
            vga_fb_lut[v] = vga_fb_pixel(rgb[0], rgb[1], rgb[2], f);
        }
    } else {
        for (int32_t c = 0; c < 256; c++) {
            vga_fb_lut[c] = vga_fb_pixel(0, 0, (uint8_t)c, f);
            vga_fb_lut[256 + c] = vga_fb_pixel(0, (uint8_t)c, 0, f);
            vga_fb_lut[512 + c] = vga_fb_pixel((uint8_t)c, 0, 0, f);
        }
    }
    vga_fb_lut_mode = m->mode;
    vga_fb_lut_format = *f;
}

static void vga_fb_build_columns(int32_t src, int32_t dst)
{
    if (src == vga_fb_columns_src && dst == vga_fb_columns_dst)
        return;
    for (int32_t d = 0; d < dst; d++)
        vga_fb_columns[d] = (uint16_t)vga_fb_nearest(d, src, dst);
    vga_fb_columns_src = src;
    vga_fb_columns_dst = dst;
}

// Line y of the visible screen, display start and planes applied as vga_peek does, into
// vga_fb_line in the layout.
static void vga_fb_read_line(const vga_modeinfo *m, int32_t y)
{
    const uint32_t *lut = vga_fb_lut;
    uint32_t *out = vga_fb_line;
    if (m->planar) {
        const uint8_t *p = vga_memory + vga_state.start / 4 + y * m->line_bytes;
        for (int32_t x = 0; x < m->width; x++)
            out[x] = lut[p[(x & 3) * vga_plane_size + (x >> 2)]];
        return;
    }
    const uint8_t *p = vga_memory + vga_state.start + y * m->line_bytes;
    switch (m->bytes_per_pixel) {
    case 1:
        for (int32_t x = 0; x < m->width; x++)
            out[x] = lut[p[x]];
        break;
    case 2:
        for (int32_t x = 0; x < m->width; x++, p += 2)
            out[x] = lut[p[0] | p[1] << 8];
        break;
    default:
        for (int32_t x = 0; x < m->width; x++, p += m->bytes_per_pixel)
            out[x] = lut[p[0]] | lut[256 + p[1]] | lut[512 + p[2]];
        break;
    }
}

// vga_fb_line stretched to n pixels of N bytes each.
template <int N> static void vga_fb_stretch(int32_t n)
{
    uint8_t *d = vga_fb_scaled;
    for (int32_t x = 0; x < n; x++, d += N)
        vga_fb_store<N>(d, vga_fb_line[vga_fb_columns[x]]);
}

// Each source line that the picture shows is converted and stretched once, then copied to
// every framebuffer line that shows it.
void vga_fb_scale(uint8_t *fb, const vga_fb_format *f)
{
    const vga_modeinfo *m = vga_state.mode;
    vga_fb_rect r = vga_fb_picture(f->width, f->height);
    if (!m || r.width <= 0 || r.height <= 0 || r.width > vga_fb_max_width)
        return;
    vga_fb_build_lut(m, f);
    vga_fb_build_columns(m->width, r.width);
    int32_t bpp = f->bytes_per_pixel;
    size_t bytes = (size_t)r.width * bpp;
    uint8_t *d = fb + (int64_t)r.y * f->line_bytes + (int64_t)r.x * bpp;
    int32_t shown = -1;
    for (int32_t y = 0; y < r.height; y++, d += f->line_bytes) {
        int32_t sy = vga_fb_nearest(y, m->height, r.height);
        if (sy != shown) {
            vga_fb_read_line(m, sy);
            if (bpp == 2)
                vga_fb_stretch<2>(r.width);
            else if (bpp == 3)
                vga_fb_stretch<3>(r.width);
            else
                vga_fb_stretch<4>(r.width);
            shown = sy;
        }
        std::memcpy(d, vga_fb_scaled, bytes);
    }
}
