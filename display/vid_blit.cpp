// The blitter hook shared by both display back-ends.
#include "display/vid.h"

vid_blitter_fn vid_blitter = nullptr;

void vid_blit(void *dst, const uint32_t *src, uint32_t count)
{
    vid_blitter(dst, src, count);
}

void vid_blit_none(void *, const uint32_t *, uint32_t)
{
}
