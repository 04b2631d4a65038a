// Orbit effect. Stand-in until the effect lands: a flat colour with a moving bar.
#include "effects/fx_orbit.h"
#include "effects/fx_standin.h"

void fx_orbit_init()
{
}

void fx_orbit_frame(uint32_t *frame, int32_t t)
{
    fx_standin_fill(frame, 0x208060, (uint32_t)t);
}

void fx_orbit_free()
{
}
