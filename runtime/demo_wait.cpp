// Frame pacing: wait for the next tick of the 70 Hz clock.
#include "music/music.h"
#include "runtime/demo.h"

// Spins on fresh reads of the clock; a frame that took longer than a tick is not made up for.
uint32_t demo_wait_tick()
{
    while (music_get_ticks() == demo_last_tick) {
    }
    demo_last_tick = music_get_ticks();
    return demo_last_tick;
}
