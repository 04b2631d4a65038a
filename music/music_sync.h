// Music-synchronised callbacks: records with conditions on the player's state.
#pragma once
#include <cstdint>

// Seventeen words of inclusive ranges lo..hi; a negative hi matches any value.
// 0-1 channel, 2-3 current instrument, 4-5 not tested, 6-7 effect, 8-9 parameter,
// 10-11 order index, 12 row divisor, 13-14 row modulo the divisor, 15-16 row tick.
struct sync_cond {
    int32_t w[17];
};

using sync_callback = void (*)();

struct sync_record {
    sync_callback callback;     // null ends a client's table
    int32_t count;              // conditions; 0 or less never fires
    const sync_cond *conds;
};

constexpr int music_sync_max = 1024;

// Number of registered records; the sound-device menu empties the registry.
extern int32_t music_sync_count;

// Returns the record's id (1 for the first of the run), or 0 when the registry is full or a
// condition has a row divisor of 0.

int32_t music_sync_register(const sync_record *record);
int32_t music_sync_in_range(int32_t value, int32_t lo, int32_t hi);
int32_t music_sync_match(const sync_cond *cond);
void music_sync_dispatch();
