// Vortex effect. Stand-in until the effect lands: a flat colour with a moving bar.
#include "effects/fx_vortex.h"
#include "effects/fx_standin.h"

static uint32_t fx_vortex_out[fx_standin_pixels];

void fx_vortex_init()
{
}

uint32_t *fx_vortex_frame(double t)
{
    fx_standin_fill(fx_vortex_out, 0x602080, (uint32_t)t);
    return fx_vortex_out;
}

void fx_vortex_free()
{
}
