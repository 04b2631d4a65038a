// The mask wipe and the cross-fade. Stand-in until the transitions land: a hard cut at mid level.
#include "effects/fx_transition.h"

uint32_t *fx_wipe_frame(int32_t level, const uint8_t *mask, const uint32_t *a, const uint32_t *b,
                        uint32_t *dst)
{
    for (int i = 0; i < 76800; i++)
        dst[i] = mask[i] < level ? b[i] : a[i];
    return dst;
}

uint32_t *fx_crossfade_frame(int32_t level, const uint32_t *a, const uint32_t *b, uint32_t *dst)
{
    for (int i = 0; i < 76800; i++)
        dst[i] = level >= 128 ? b[i] : a[i];
    return dst;
}
