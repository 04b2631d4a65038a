// The converters' job globals and the raster modes' green-blue table.
#include "display/cv.h"

int32_t cv_count;
const uint8_t *cv_src;
uint8_t *cv_dst;

uint8_t vid_raster_table[65536];

// Index i = G << 8 | B: blue's top three bits choose one of 8 rows of 16 palette entries,
// green's top four bits the entry in that row.
void vid_raster_table_init()
{
    for (int32_t i = 0; i < 65536; i++)
        vid_raster_table[i] = (uint8_t)(128 + (((i >> 5) & 7) << 4) + (i >> 12));
}
