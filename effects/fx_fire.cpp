// Fire effect. Stand-in until the effect lands: a heat ramp that rises with time.
#include "effects/fx_fire.h"

std::atomic<int32_t> fx_fire_count{60};
uint8_t fx_fire_palette[768];
extern "C" {
float step = 0.05f;
}

void fx_fire_init()
{
    for (int i = 0; i < 256; i++) {
        fx_fire_palette[i * 3] = (uint8_t)(i < 64 ? i * 4 : 255);
        fx_fire_palette[i * 3 + 1] = (uint8_t)(i < 64 ? i * 2 : 128);
        fx_fire_palette[i * 3 + 2] = 0;
    }
}

void fx_fire_frame(uint8_t *canvas, int32_t t)
{
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++)
            canvas[y * 320 + x] = (uint8_t)((y + t) % 64);
}

void fx_fire_grow(int32_t n)
{
    if (fx_fire_count.load(std::memory_order_relaxed) <= 449)
        fx_fire_count.fetch_add(n, std::memory_order_relaxed);
}
