// Shaded palettes and texture remaps that let a filler form a pixel as texel plus light level.
#include <cstdlib>
#include <cstring>

#include "engine3d/raster/poly_fill.h"
#include "engine3d/scene.h"
#include "engine3d/texture.h"

void shade_pow2(int32_t *n, int32_t *log2)
{
    int32_t p = 2, k = 1;
    while (*n > p && p < 128) {
        p *= 2;
        k++;
    }
    *n = p;
    *log2 = k;
}

// Walks the layout: light level c outer, colour group s inner, so where two pairs meet on one
// entry (N above 16) the later stays. Entries from 256 on are not written, nor are entries whose
// colour group lies outside the 256 colours (s x step above 255: left as they were).
template <typename Mix>
static void shade_layout(uint8_t *out, int32_t shades, int32_t step, Mix mix)
{
    int32_t n = shades, log2;
    shade_pow2(&n, &log2);
    int32_t levels = 256 / n;
    for (int32_t c = 0; c < levels; c++)
        for (int32_t s = 0; s < n; s++) {
            int32_t e = s * n + c;
            int64_t g = (int64_t)s * step;
            if (e > 255 || g < 0 || g > 255)
                continue;
            for (int k = 0; k < 3; k++)
                out[e * 3 + k] = mix(c * 3 + k, (int32_t)g * 3 + k);
        }
}

// A colour component of 255 passes the light almost unchanged (x 510 / 512), 0 halves it.
void shade_palette(const uint8_t *light, const uint8_t *colour, uint8_t *out, int32_t shades,
                   int32_t step)
{
    shade_layout(out, shades, step, [&](int32_t l, int32_t g) {
        return (uint8_t)(((colour[g] + 255) * light[l]) >> 9);
    });
}

void shade_palette_fade(const uint8_t *a, const uint8_t *b, uint8_t *out, int32_t shades,
                        int32_t step, int32_t percent)
{
    if (percent < 1 || percent > 99)
        return;
    shade_layout(out, shades, step, [&](int32_t l, int32_t g) {
        return (uint8_t)((a[l] * (100 - percent) + b[g] * percent) / 100);
    });
}

void shade_texture(texture *tex, int32_t shades, int32_t divisor)
{
    if (divisor == 0)
        return;
    int32_t n = shades, log2;
    shade_pow2(&n, &log2);
    for (int i = 0; i < tex_size * tex_size; i++)
        tex[i] = (uint8_t)(((int8_t)tex[i] / divisor) << log2);
}

// The brightness map is a plain heap block, not a texture: shade_bump_release frees it with
// free. It holds a whole texture's storage (map and 4,096 zeroed spare texels), since the bump
// filler reads it through the same texel addressing as any slot-1 texture.
uint8_t *shade_bump_prepare(object3d *obj, const uint8_t *palette, int32_t shades, int32_t divisor)
{
    if (divisor == 0)
        return nullptr;
    uint8_t *map = (uint8_t *)calloc(tex_texels, 1);
    obj->tex[3] = map;
    if (!map)
        return nullptr;
    const texture *main_tex = obj->tex[0];
    for (int i = 0; i < tex_size * tex_size; i++) {
        const uint8_t *rgb = palette + main_tex[i] * 3;
        map[i] = (uint8_t)((rgb[0] + rgb[1] + rgb[2]) * 2 / 3);
    }
    shade_texture(obj->tex[0], shades, divisor);
    if (obj->tex[2]) {
        memset(poly_bump_table, 0, sizeof poly_bump_table);
        memcpy(poly_bump_table + poly_bump_table_size / 4, obj->tex[2], tex_size * tex_size);
    }
    return map;
}

void shade_bump_release(object3d *obj)
{
    free(obj->tex[3]);
    obj->tex[3] = nullptr;
}
