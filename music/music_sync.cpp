// Music synchronisation: the registry of sync records and the matcher run after every tick.
#include "music/music_sync.h"
#include "music/pt.h"

static const sync_record *music_sync_records[music_sync_max];
static int32_t music_sync_ids[music_sync_max];
static int32_t music_sync_next_id = 1;
int32_t music_sync_count = 0;

// A row divisor of 0 is refused here, so the matcher never divides by zero.
static bool music_sync_divisors_valid(const sync_record *record)
{
    for (int32_t i = 0; i < record->count; i++)
        if (record->conds[i].w[12] == 0)
            return false;
    return true;
}

int32_t music_sync_register(const sync_record *record)
{
    if (music_sync_count >= music_sync_max || !music_sync_divisors_valid(record))
        return 0;
    music_sync_ids[music_sync_count] = music_sync_next_id;
    music_sync_records[music_sync_count++] = record;
    return music_sync_next_id++;
}

int32_t music_sync_in_range(int32_t value, int32_t lo, int32_t hi)
{
    return hi < 0 || (lo <= value && value <= hi);
}

// Words 4 and 5 are not tested. The row is taken modulo the divisor as unsigned numbers, so
// the row -1 that a loop jump leaves until the next row is a large number.
static bool music_sync_channel_matches(const int32_t *w, int32_t c)
{
    const pt_note *note = &pt_row_notes[c];
    uint32_t row_mod = (uint32_t)pt_row.load() % (uint32_t)w[12];
    return music_sync_in_range(c, w[0], w[1]) &&
           music_sync_in_range(pt_channel_instrument[c], w[2], w[3]) &&
           music_sync_in_range(note->effect & 15, w[6], w[7]) &&
           music_sync_in_range(note->param, w[8], w[9]) &&
           music_sync_in_range(pt_order_index, w[10], w[11]) &&
           music_sync_in_range((int32_t)row_mod, w[13], w[14]) &&
           music_sync_in_range(pt_row_tick, w[15], w[16]);
}

// Nothing matches before the first row has played.
int32_t music_sync_match(const sync_cond *cond)
{
    if (pt_channel_count == 0 || pt_row_notes == nullptr)
        return 0;
    for (int32_t c = 0; c < pt_channel_count; c++)
        if (music_sync_channel_matches(cond->w, c))
            return 1;
    return 0;
}

// Each record fires at most once a tick, however many conditions and channels match.
void music_sync_dispatch()
{
    for (int32_t i = 0; i < music_sync_count; i++) {
        const sync_record *record = music_sync_records[i];
        bool fired = false;
        for (int32_t k = 0; k < record->count; k++)
            fired |= music_sync_match(&record->conds[k]) != 0;
        if (fired)
            record->callback();
    }
}
