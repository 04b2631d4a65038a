// Sprite effect: the flagged figure and its mirror, the bouncer, the zoom window and the
// composition that clears every flag.
#include "effects/fx_sprite.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "assets/assets.h"
#include "picture/frame.h"
#include "picture/iff.h"
#include "picture/pal.h"

uint8_t *fx_sprite_mask;
uint32_t *fx_sprite_background;
uint32_t *fx_sprite_picture;
uint32_t *fx_sprite_bouncer;
uint32_t *fx_sprite_out;
uint8_t fx_sprite_palette[768];
int32_t fx_sprite_zoom = 0;
int32_t fx_sprite_last_t = 0;

void *(*fx_sprite_alloc)(size_t size) = std::malloc;

// Returned while the set-up has failed: the frame stays black.
static uint32_t fx_sprite_black[frame_pixels];

static const uint32_t fx_sprite_rgb = 0xFFFFFF;

static void fx_sprite_release()
{
    std::free(fx_sprite_mask);
    std::free(fx_sprite_background);
    std::free(fx_sprite_picture);
    std::free(fx_sprite_bouncer);
    std::free(fx_sprite_out);
    fx_sprite_mask = nullptr;
    fx_sprite_background = fx_sprite_picture = fx_sprite_bouncer = fx_sprite_out = nullptr;
}

void fx_sprite_flag(uint32_t *picture, const uint8_t *indices)
{
    for (int p = frame_width; p < frame_pixels - frame_width; p++) {
        bool edge = !indices[p - 1] || !indices[p + 1] || !indices[p + frame_width] ||
                    !indices[p - frame_width];
        picture[p] = (picture[p] & fx_sprite_rgb) | (edge ? fx_sprite_edge : fx_sprite_inside);
    }
}

static void fx_sprite_load(const asset_ref &pic, uint32_t *dst)
{
    iff_decode(pic, fx_sprite_mask, fx_sprite_palette);
    pal_convert(fx_sprite_mask, fx_sprite_palette, dst, frame_pixels);
}

int32_t fx_sprite_init()
{
    fx_sprite_mask = (uint8_t *)fx_sprite_alloc(frame_pixels);
    fx_sprite_background = (uint32_t *)fx_sprite_alloc(frame_bytes);
    fx_sprite_picture = (uint32_t *)fx_sprite_alloc(frame_bytes);
    fx_sprite_bouncer = (uint32_t *)fx_sprite_alloc(frame_bytes);
    fx_sprite_out = (uint32_t *)fx_sprite_alloc(frame_bytes);
    if (!fx_sprite_mask || !fx_sprite_background || !fx_sprite_picture || !fx_sprite_bouncer ||
        !fx_sprite_out) {
        // A frame with any buffer missing would draw through it: keep none, draw black.
        fx_sprite_release();
        return -1;
    }
    // Every frame call expects the flags of its output at 0.
    std::memset(fx_sprite_out, 0, frame_bytes);
    fx_sprite_load(pic_sprite, fx_sprite_picture);
    fx_sprite_flag(fx_sprite_picture, fx_sprite_mask);
    fx_sprite_load(pic_sprite_bg, fx_sprite_background);
    fx_sprite_load(pic_sprite_bouncer, fx_sprite_bouncer);
    return 0;
}

void fx_sprite_free()
{
    fx_sprite_release();
}

// Lifted by Y rows on a parabola over 60 ticks: picture row Y + k shows at screen row k.
void fx_sprite_draw_bouncer(int32_t t)
{
    int32_t a = t % 60 - 30;
    int32_t lift = 180 - a * a / 5;
    for (int32_t k = 0; k <= frame_height - 1 - lift; k++) {
        const uint8_t *mask = fx_sprite_mask + (lift + k) * frame_width;
        const uint32_t *src = fx_sprite_bouncer + (lift + k) * frame_width;
        uint32_t *row = fx_sprite_out + k * frame_width;
        for (int x = 0; x < frame_width; x++)
            if (mask[x])
                row[x] = (src[x] & fx_sprite_rgb) | fx_sprite_inside;
    }
}

// The figure runs rightwards from column 0 and its mirror leftwards from column 319 in one
// pass, so in the left half the mirror is written after the figure and in the right half
// before it.
void fx_sprite_draw_figure(int32_t t)
{
    int32_t down = 40 - (int32_t)(std::sin(t / 30.0) * 20.0);
    int32_t across = (int32_t)(std::sin(t / 20.0) * 40.0 + 80.0);
    for (int32_t r = down + 1; r < frame_height; r++) {
        const uint32_t *src = fx_sprite_picture + (r - down) * frame_width;
        uint32_t *row = fx_sprite_out + r * frame_width;
        for (int32_t s = across; s < frame_width; s++) {
            uint32_t p = src[s];
            if (!(p & fx_sprite_rgb))
                continue;
            int32_t c = s - across;
            if (!(p & fx_sprite_edge) || !(row[c] >> 24))
                row[c] = p;
            if (!(row[frame_width - 1 - c] & fx_sprite_inside))
                row[frame_width - 1 - c] = p;
        }
    }
}

// The background window, W pixels wide and 1.2 H rows high around (160, 120), stretched over
// the frame; every flag is resolved and cleared.
void fx_sprite_compose(int32_t z)
{
    uint32_t w = (uint32_t)(6 * z / 5 % 40 + 200);
    uint32_t h = (uint32_t)(z % 40 + 120);
    uint32_t du = w * 65536 / 320;  // 16.16
    uint32_t dv = h * 65536 / 200;  // 16.16
    uint32_t u0 = (160 - w / 2) * 65536;
    uint32_t v = (120 - h / 2) * 65536;
    for (int r = 0; r < frame_height; r++, v += dv) {
        const uint32_t *src = fx_sprite_background + (v >> 16) * frame_width;
        uint32_t *row = fx_sprite_out + r * frame_width;
        uint32_t u = u0;
        for (int x = 0; x < frame_width; x++, u += du) {
            uint32_t q = row[x], b = src[u >> 16];
            if (!(q >> 24))
                row[x] = b;
            else if (q & fx_sprite_edge)
                row[x] = ((q >> 1) & 0x7F7F7F) + ((b >> 1) & 0x7F7F7F);
            else
                row[x] = q & fx_sprite_rgb;
        }
    }
}

uint32_t *fx_sprite_frame(int32_t t, int32_t beat)
{
    if (!fx_sprite_out) {
        std::memset(fx_sprite_black, 0, sizeof fx_sprite_black);
        return fx_sprite_black;
    }
    if (t > 510)
        fx_sprite_draw_bouncer(t);
    fx_sprite_draw_figure(t);
    if (beat)
        fx_sprite_zoom = 0;
    else if ((fx_sprite_zoom += t - fx_sprite_last_t) > 29)
        fx_sprite_zoom = 29;
    fx_sprite_last_t = t;
    fx_sprite_compose(fx_sprite_zoom);
    return fx_sprite_out;
}
