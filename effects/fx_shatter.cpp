// Shatter effect. Stand-in until the effect lands: a flat colour with a moving bar.
#include "effects/fx_shatter.h"
#include "effects/fx_standin.h"

void fx_shatter_init()
{
}

// Keeps the picture in the top rows that the falling pieces have not yet left.
void fx_shatter_frame(uint32_t *frame, const uint32_t *picture, int32_t time)
{
    int rows = 240 - (time < 0 ? 0 : time > 2400 ? 240 : time / 10);
    for (int i = 0; i < rows * 320; i++)
        frame[i] = picture[i];
}

void fx_shatter_free()
{
}
