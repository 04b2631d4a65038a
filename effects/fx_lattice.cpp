// Lattice effect. Stand-in until the effect lands: a flat colour with a moving bar.
#include "effects/fx_lattice.h"
#include "effects/fx_standin.h"

int32_t fx_lattice_init()
{
    return 0;
}

void fx_lattice_frame(uint32_t *frame, int32_t t)
{
    fx_standin_fill(frame, 0x208020, (uint32_t)t);
}

void fx_lattice_free()
{
}
