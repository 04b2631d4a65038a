// The timeline's frame and picture buffers, allocated once for the whole run.
#include "runtime/demo.h"

uint32_t demo_frame1[demo_pixels + demo_frame_spare];
uint32_t demo_frame2[demo_pixels + demo_frame_spare];
uint8_t demo_pic8[demo_pixels + demo_pic8_spare];
uint8_t demo_pic8_palette[768];
// Holds the 320x256 mask; the wipe reads only its first 240 rows.
uint8_t demo_wipe_map[demo_wipe_map_size];

// The tick value that the frame wait returned last.
uint32_t demo_last_tick = 0;
