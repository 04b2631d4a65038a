// Bounce effect. Stand-in until the effect lands: a flat colour with a moving bar.
#include "effects/fx_bounce.h"
#include "effects/fx_standin.h"

int32_t fx_bounce_init()
{
    return 0;
}

void fx_bounce_frame(uint32_t *frame, int32_t t)
{
    fx_standin_fill(frame, 0x802020, (uint32_t)t);
}

void fx_bounce_free()
{
}
