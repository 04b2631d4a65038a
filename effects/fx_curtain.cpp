// Curtain effect: anim_curtain in ping-pong above the edge, pic_curtain below it.
#include "effects/fx_curtain.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "assets/assets.h"
#include "effects/frameanim.h"
#include "picture/frame.h"
#include "picture/iff.h"
#include "picture/pal.h"

int32_t fx_curtain_edge[320];
uint32_t *fx_curtain_picture;
const uint8_t *fx_curtain_anim = anim_curtain.data;
const asset_ref *fx_curtain_source = &pic_curtain;
void *(*fx_curtain_alloc)(size_t bytes) = std::malloc;

static uint32_t *fx_curtain_out;
static uint8_t fx_curtain_palette[768];
// Returned (cleared) by the frame calls when the set-up did not complete.
static uint32_t fx_curtain_black[frame_pixels];

static uint32_t fx_curtain_read32(const uint8_t *p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

int32_t fx_curtain_init()
{
    fx_curtain_out = (uint32_t *)fx_curtain_alloc(frame_bytes);
    fx_curtain_picture = (uint32_t *)fx_curtain_alloc(frame_bytes);
    uint8_t *pic = (uint8_t *)fx_curtain_alloc(frame_pixels);
    // Nothing half-made is kept: the frame calls then give black frames.
    if (!fx_curtain_out || !fx_curtain_picture || !pic || !iff_decode(*fx_curtain_source, pic, fx_curtain_palette)) {
        std::free(pic);
        fx_curtain_free();
        return -1;
    }
    std::memset(fx_curtain_out, 0, frame_bytes);
    pal_convert(pic, fx_curtain_palette, fx_curtain_picture, frame_pixels);
    std::free(pic);
    return 0;
}

// Edge row of every column for frame n; all in doubles, each row truncated toward zero.
void fx_curtain_make_edge(int32_t n)
{
    double a = n / 15.0;
    double b = 100.0 * std::sin(a); // swing of the middle of the edge
    double c = b / 25600.0;         // 160 squared: the parabola is 0 at both screen edges
    for (int x = -160; x < 160; x++) {
        double h = c * x * x - b + 10.0 * std::sin(x / 10.0 + 2.3 * a) + 20.0 * std::cos(x / 20.0 - a) + 160.0;
        int32_t e = (int32_t)h;
        // Tested on h, not on e: -0.5 gives 0 either way, 239.5 becomes 240.
        if (h < 0)
            e = 0;
        if (h > 239)
            e = 240;
        fx_curtain_edge[x + 160] = e;
    }
}

uint32_t *fx_curtain_frame(uint32_t n)
{
    if (!fx_curtain_out) {
        std::memset(fx_curtain_black, 0, sizeof fx_curtain_black);
        return fx_curtain_black;
    }
    uint32_t *out = fx_curtain_out;
    // Ping-pong: 0..N-1, then N-1..0; the end frames show twice at each turn.
    uint32_t frames = fx_curtain_read32(fx_curtain_anim);
    uint32_t q = n / frames, r = n % frames;
    uint32_t k = q % 2 == 0 ? r : frames - 1 - r;

    // The decode leaves rows 0, 238, 239 and column 0 partly untouched: clear them first.
    std::memset(out, 0, 2 * frame_width * 4);
    std::memset(out + 238 * frame_width, 0, 2 * frame_width * 4);
    for (int y = 0; y < frame_height; y++)
        out[y * frame_width] = out[y * frame_width + 1] = 0;
    frameanim_decode(k, fx_curtain_anim, out);

    fx_curtain_make_edge((int32_t)n);
    fx_curtain_compose(out);
    return out;
}

void fx_curtain_compose(uint32_t *out)
{
    for (int x = 0; x < frame_width; x++) {
        int32_t e = fx_curtain_edge[x];
        if (e + 1 <= 239) {
            uint32_t *p = out + (e + 1) * frame_width + x;
            // Half of each, the low bit of every channel dropped.
            *p = ((*p >> 1) & 0x7F7F7F) + ((fx_curtain_picture[p - out] >> 1) & 0x7F7F7F);
        }
        for (int y = e + 2; y < frame_height; y++)
            out[y * frame_width + x] = fx_curtain_picture[y * frame_width + x];
    }
}

void fx_curtain_free()
{
    std::free(fx_curtain_out);
    std::free(fx_curtain_picture);
    fx_curtain_out = nullptr;
    fx_curtain_picture = nullptr;
}
