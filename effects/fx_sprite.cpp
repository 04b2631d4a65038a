// Sprite effect. Stand-in until the effect lands: a flat colour with a moving bar.
#include "effects/fx_sprite.h"
#include "effects/fx_standin.h"

static uint32_t fx_sprite_out[fx_standin_pixels];

int32_t fx_sprite_init()
{
    return 0;
}

uint32_t *fx_sprite_frame(int32_t t, int32_t beat)
{
    fx_standin_fill(fx_sprite_out, beat ? 0xa0a0ff : 0x8080c0, (uint32_t)t);
    return fx_sprite_out;
}

void fx_sprite_free()
{
}
