// Module state of the picture decoder and the decoded body size.
#include "picture/iff.h"

int32_t iff_width;
int32_t iff_height;
int32_t iff_planes;
int32_t iff_is_pbm;
const char *iff_message;

// 64-bit products: 65,535 x 65,535 fits, so no header can overflow them.
uint64_t iff_body_size()
{
    if (iff_width <= 0 || iff_height <= 0)
        return 0;
    if (iff_is_pbm)
        return (uint64_t)iff_width * (uint64_t)iff_height;
    if (iff_planes <= 0)
        return 0;
    return (uint64_t)(iff_width / 8) * (uint64_t)iff_planes * (uint64_t)iff_height;
}
