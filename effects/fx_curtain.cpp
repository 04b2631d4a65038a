// Curtain effect. Stand-in until the effect lands: a flat colour with a moving bar.
#include "effects/fx_curtain.h"
#include "effects/fx_standin.h"

static uint32_t fx_curtain_out[fx_standin_pixels];

int32_t fx_curtain_init()
{
    return 0;
}

uint32_t *fx_curtain_frame(uint32_t n)
{
    fx_standin_fill(fx_curtain_out, 0x204080, n);
    return fx_curtain_out;
}

void fx_curtain_free()
{
}
