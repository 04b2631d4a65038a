// Balls effect. Stand-in until the effect lands: a flat colour with a moving bar.
#include "effects/fx_balls.h"
#include "effects/fx_standin.h"

static uint32_t fx_balls_out[fx_standin_pixels];

void fx_balls_init()
{
}

uint32_t *fx_balls_frame(int32_t step, int32_t flag)
{
    fx_standin_fill(fx_balls_out, flag ? 0x806020 : 0x605040, (uint32_t)step);
    return fx_balls_out;
}

void fx_balls_free()
{
}
