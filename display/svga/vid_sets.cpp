// The console back-end's set table and vid_install.
#include "display/svga/vid_svga.h"
#include "display/vid.h"

// Set identifier -> set-up operation. The identifiers come from the mode menu's key table;
// they do not follow the keys.
const vid_set vid_sets[vid_set_count] = {
    {3, vid_g320x200x256_init},     // key 1, grey
    {6, vid_g320x240x256_init},     // key 2, grey, planar, two pages
    {7, vid_g360x480x256_init},     // key 3, raster, planar
    {4, vid_g640x480x256_init},     // key 8, raster 2x2, two pages
    {9, vid_g320x200x32k_init},     // key 4
    {12, vid_g320x200x64k_init},    // key 5
    {15, vid_g320x200x16m_init},    // key 6
    {18, vid_g320x200x16m32_init},  // key 7
    {10, vid_g640x480x32k_init},    // key 9
    {13, vid_g640x480x64k_init},    // key A
};

int32_t vid_install(int32_t set_id)
{
    for (const vid_set &s : vid_sets)
        if (s.id == set_id)
            return s.init();
    vid_blitter = vid_blit_none;
    return 0;
}
