// Vortex effect: tunnel layer through the maps, the figure of pic_vortex, the doubled swirl.
#include "effects/fx_vortex.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "assets/assets.h"
#include "picture/frame.h"
#include "picture/iff.h"
#include "picture/pal.h"

constexpr int fx_vortex_map = 512;      // map side; the centre is cell (255.5, 255.5)
constexpr int fx_vortex_tex_w = 256;    // texture columns (angles)
constexpr int fx_vortex_tex_h = 512;    // texture rows (distance + offset)
constexpr uint32_t fx_vortex_figure = 0x0F000000;
constexpr uint32_t fx_vortex_outline = 0xF0000000;

uint8_t *fx_vortex_dist;
uint8_t *fx_vortex_angle;
uint8_t *fx_vortex_texture;
uint32_t *fx_vortex_picture;
uint8_t fx_vortex_wave[256];
uint32_t fx_vortex_ramp[256];
const asset_ref *fx_vortex_source = &pic_vortex;
void *(*fx_vortex_alloc)(size_t bytes) = std::malloc;

static uint32_t *fx_vortex_out;
// Returned (cleared) by the frame calls when the set-up did not complete.
static uint32_t fx_vortex_black[frame_pixels];

static void fx_vortex_release()
{
    std::free(fx_vortex_picture);
    std::free(fx_vortex_out);
    std::free(fx_vortex_dist);
    std::free(fx_vortex_angle);
    std::free(fx_vortex_texture);
    fx_vortex_picture = nullptr;
    fx_vortex_out = nullptr;
    fx_vortex_dist = nullptr;
    fx_vortex_angle = nullptr;
    fx_vortex_texture = nullptr;
}

// Flags in the top byte of each picture pixel, from the indices of the decoded picture.
static void fx_vortex_flag(const uint8_t *pic)
{
    for (int i = 0; i < frame_pixels; i++)
        if (pic[i])
            fx_vortex_picture[i] |= fx_vortex_figure;
    for (int y = 1; y < frame_height - 1; y++)
        for (int x = 1; x < frame_width - 1; x++) {
            const uint8_t *p = pic + y * frame_width + x;
            if (*p && (!p[-1] || !p[1] || !p[frame_width] || !p[-frame_width]))
                fx_vortex_picture[p - pic] |= fx_vortex_outline;
        }
}

static void fx_vortex_make_maps()
{
    for (int y = 0; y < fx_vortex_map; y++)
        for (int x = 0; x < fx_vortex_map; x++) {
            double dx = x - 255.5, dy = 255.5 - y;
            int d = (int)std::sqrt(dx * dx + dy * dy);
            if (d > 255)
                continue; // left as it was: no frame reads these cells
            fx_vortex_dist[y * fx_vortex_map + x] = (uint8_t)d;
            // 256 steps a turn (128 / 3.141593); -127..127 kept as a two's complement byte.
            fx_vortex_angle[y * fx_vortex_map + x] = (uint8_t)(int)(std::atan2(dy, dx) * 40.74366093889311);
        }
}

// Row 0 full, then each group of four columns fades at its own random rate; columns k + 1
// and k + 3 lag one row behind k and k + 2. rand() is never seeded: the streaks are the same
// on every run of the program.
static void fx_vortex_make_texture()
{
    std::memset(fx_vortex_texture, 0, fx_vortex_tex_w * fx_vortex_tex_h);
    std::memset(fx_vortex_texture, 255, fx_vortex_tex_w);
    for (int k = 0; k < fx_vortex_tex_w; k += 4) {
        int f = std::rand() % 20 + 230;
        double s = 0.00625 * f;
        double a = 0;
        for (int j = 1; j < 256; j++) {
            uint8_t *row = fx_vortex_texture + j * fx_vortex_tex_w;
            uint8_t v = 255 - a > 0 ? (uint8_t)(int)(255 - a) : 0;
            row[k] = row[k + 2] = v;
            row[k + 1] = row[k + 3] = row[k - fx_vortex_tex_w];
            a += s;
        }
    }
}

static void fx_vortex_make_ramp()
{
    for (uint32_t i = 0; i < 256; i++) {
        uint32_t c = i * i / 256;
        fx_vortex_ramp[i] = i << 16 | c << 8 | c;
    }
}

void fx_vortex_init()
{
    fx_vortex_dist = (uint8_t *)fx_vortex_alloc(fx_vortex_map * fx_vortex_map);
    fx_vortex_angle = (uint8_t *)fx_vortex_alloc(fx_vortex_map * fx_vortex_map);
    fx_vortex_texture = (uint8_t *)fx_vortex_alloc(fx_vortex_tex_w * fx_vortex_tex_h);
    fx_vortex_picture = (uint32_t *)fx_vortex_alloc(frame_bytes);
    fx_vortex_out = (uint32_t *)fx_vortex_alloc(frame_bytes);
    // The picture is decoded into the distance map and its palette into the angle map, both
    // overwritten below. Without the figure the tunnel would read texture rows and map cells
    // that do not exist: on a failed allocation or decode nothing is kept, and the frame
    // calls give black frames.
    if (!fx_vortex_dist || !fx_vortex_angle || !fx_vortex_texture || !fx_vortex_picture || !fx_vortex_out ||
        !iff_decode(*fx_vortex_source, fx_vortex_dist, fx_vortex_angle)) {
        fx_vortex_release();
        return;
    }
    pal_convert(fx_vortex_dist, fx_vortex_angle, fx_vortex_picture, frame_pixels);
    fx_vortex_flag(fx_vortex_dist);
    fx_vortex_make_maps();
    fx_vortex_make_texture();
    fx_vortex_make_ramp();
}

// Map cell of screen pixel (0, 0): the tunnel's centre lands at screen (107.5, 55.5).
constexpr int fx_vortex_tunnel_x = 148, fx_vortex_tunnel_y = 200;

static void fx_vortex_tunnel(int o1)
{
    for (int r = 0; r < frame_height; r++) {
        const uint8_t *dist = fx_vortex_dist + (fx_vortex_tunnel_y + r) * fx_vortex_map + fx_vortex_tunnel_x;
        const uint8_t *angle = fx_vortex_angle + (fx_vortex_tunnel_y + r) * fx_vortex_map + fx_vortex_tunnel_x;
        const uint32_t *pic = fx_vortex_picture + r * frame_width;
        uint32_t *out = fx_vortex_out + r * frame_width;
        for (int c = 0; c < frame_width; c++) {
            uint32_t p = pic[c];
            if ((p & fx_vortex_figure) && !(p & fx_vortex_outline)) {
                out[c] = p & 0xFFFFFF;
                continue;
            }
            // pic_vortex keeps every pixel outside the figure at distances 52 to 220, so the
            // row stays inside the texture for o1 from -20 to 40.
            uint32_t v = fx_vortex_ramp[fx_vortex_texture[(dist[c] + o1) * fx_vortex_tex_w + fx_vortex_wave[angle[c]]]];
            out[c] = p & fx_vortex_outline ? ((p >> 1) & 0x7F7F7F) + ((v >> 1) & 0x7F7F7F) : v;
        }
    }
}

static uint32_t fx_vortex_add(uint32_t p, uint32_t k, uint32_t i)
{
    uint32_t sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t e = ((k >> shift & 0xFF) * i) >> 8;
        uint32_t c = (p >> shift & 0xFF) + e;
        sum |= (c > 255 ? 255 : c) << shift;
    }
    return sum; // top byte 0
}

// The swirl reads the maps four times as densely around cell (255.5, 255.5) and adds itself
// at (32 + x, y) and again 38 columns right and 20 rows up. Pixels are read when their turn
// comes, so where the copies overlap a pixel adds both.
static void fx_vortex_swirl(int o2)
{
    for (int y = 65; y <= 164; y++)
        for (int x = 0; x <= 109; x++) {
            int cell = (147 + y) * fx_vortex_map + 210 + x;
            uint32_t i = fx_vortex_texture[(4 * fx_vortex_dist[cell] + o2) * fx_vortex_tex_w + fx_vortex_wave[fx_vortex_angle[cell]]];
            uint32_t k = fx_vortex_ramp[i];
            uint32_t *p1 = fx_vortex_out + y * frame_width + 32 + x;
            uint32_t *p2 = fx_vortex_out + (y - 20) * frame_width + 70 + x;
            *p1 = fx_vortex_add(*p1, k, i);
            *p2 = fx_vortex_add(*p2, k, i);
        }
}

uint32_t *fx_vortex_frame(double t)
{
    if (!fx_vortex_out) {
        std::memset(fx_vortex_black, 0, sizeof fx_vortex_black);
        return fx_vortex_black;
    }
    // 176..336: values of 256 and above wrap to 0..80 in the byte (kept as it is).
    for (int i = 0; i < 256; i++)
        fx_vortex_wave[i] = (uint8_t)(int)(256 + 50 * std::sin(0.1 * i - 0.1 * t) + 30 * std::cos(0.05 * i + t / 15));
    int o1 = (int)(10 + 30 * std::cos(0.1 * t));
    fx_vortex_tunnel(o1);
    int o2 = (int)(60 - 60 * std::cos(0.1 * t));
    fx_vortex_swirl(o2);
    return fx_vortex_out;
}

void fx_vortex_free()
{
    fx_vortex_release();
}
