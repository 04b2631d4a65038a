// The two music-synchronised callbacks of the show and their conditions.
#include "effects/fx_fire.h"
#include "runtime/demo.h"

std::atomic<int32_t> demo_beat_count{0};

// Ranges that match anything are stored as (-1, -1).
const sync_cond demo_sync_conds[3] = {
    // instrument 4 on rows divisible by 4, row tick 1: the fire ring grows
    {{-1, -1, 4, 4, -1, -1, -1, -1, -1, -1, -1, -1, 4, 0, 0, 1, 1}},
    // instrument 3 on rows divisible by 8, row tick 1: a beat
    {{-1, -1, 3, 3, -1, -1, -1, -1, -1, -1, -1, -1, 8, 0, 0, 1, 1}},
    // instrument 5 on even rows, row tick 1: a beat
    {{-1, -1, 5, 5, -1, -1, -1, -1, -1, -1, -1, -1, 2, 0, 0, 1, 1}},
};

// The dispatcher ignores a callback's result; the beat counter's own result is its new count.
static void demo_sync_beat_callback()
{
    demo_sync_beat();
}

// The music system keeps pointers into this table for the whole run.
const sync_record demo_sync_table[3] = {
    {demo_sync_fire, 1, &demo_sync_conds[0]},
    {demo_sync_beat_callback, 2, &demo_sync_conds[1]},
    {nullptr, 0, nullptr},
};

void demo_sync_fire()
{
    fx_fire_grow(10);
}

int32_t demo_sync_beat()
{
    return demo_beat_count.fetch_add(1, std::memory_order_relaxed) + 1;
}

void demo_nop()
{
}
