// Shadow effect. Stand-in until the effect lands: a flat colour with a moving bar.
#include "effects/fx_shadow.h"
#include "effects/fx_standin.h"

void fx_shadow_init()
{
}

void fx_shadow_frame(uint32_t *frame, double t)
{
    fx_standin_fill(frame, 0x404040, (uint32_t)t);
}

void fx_shadow_free()
{
}
