// Module player: song sequencing, note triggering and the per-channel pass of every tick.
#include <cstdlib>
#include <cstring>

#include "music/pt.h"
#include "music/pt_effects.h"
#include "sound/sd.h"

// Before any module is loaded the speed is 0, so ticks leave the position at 0; the tempo has
// its reset value so that a sound process fed without a module still gets ticks of a size.
int32_t pt_speed = 0;
int32_t pt_tempo = 125;
int32_t pt_row_tick = 0;
std::atomic<int32_t> pt_row{0};
std::atomic<int32_t> pt_order_index{0};
int32_t pt_break_row = 0;
int32_t pt_current_pattern = 0;
const pt_note *pt_row_notes = nullptr;
const int16_t *pt_vibrato_wave = pt_sine_table;
const int16_t *pt_tremolo_wave = pt_sine_table;

int32_t pt_channel_instrument[pt_max_channels];
int32_t pt_channel_volume[pt_max_channels];
int32_t pt_channel_panning[pt_max_channels];
int32_t pt_channel_finetune[pt_max_channels];
int32_t pt_channel_note[pt_max_channels];
int32_t pt_channel_period[pt_max_channels];
int32_t pt_channel_note_period[pt_max_channels];
int32_t pt_channel_porta_speed[pt_max_channels];
int32_t pt_channel_glissando[pt_max_channels];
int32_t pt_channel_vibrato_pos[pt_max_channels];
int32_t pt_channel_vibrato_speed[pt_max_channels];
int32_t pt_channel_vibrato_depth[pt_max_channels];
int32_t pt_channel_tremolo_pos[pt_max_channels];
int32_t pt_channel_tremolo_speed[pt_max_channels];
int32_t pt_channel_tremolo_depth[pt_max_channels];
int32_t pt_channel_loop_row[pt_max_channels];
int32_t pt_channel_loop_count[pt_max_channels];
int32_t pt_channel_delay[pt_max_channels];

// The arrays that pt_reset zeroes; panning and the glissando flag keep their values.
static int32_t *const pt_reset_arrays[] = {
    pt_channel_instrument, pt_channel_volume, pt_channel_finetune, pt_channel_note,
    pt_channel_period, pt_channel_note_period, pt_channel_porta_speed,
    pt_channel_vibrato_pos, pt_channel_vibrato_speed, pt_channel_vibrato_depth,
    pt_channel_tremolo_pos, pt_channel_tremolo_speed, pt_channel_tremolo_depth,
    pt_channel_loop_row, pt_channel_loop_count, pt_channel_delay,
};

void pt_reset()
{
    for (int32_t *a : pt_reset_arrays)
        std::memset(a, 0, sizeof(int32_t) * pt_max_channels);
    pt_order_index = -1;
    pt_break_row = 0;
    pt_speed = 6;
    pt_tempo = 125;
    pt_row_tick = 5;
    pt_current_pattern = 0;
    pt_row = 63;
    pt_vibrato_wave = pt_sine_table;
    pt_tremolo_wave = pt_sine_table;
    // rand() is never seeded, so the random waveform is the same on every run.
    for (int i = 0; i < 64; i++) {
        pt_random_table[i] = (int16_t)(std::rand() % 511 - 256);
        pt_ramp_table[i] = (int16_t)(255 - 8 * i);
    }
}

// Pattern delay: while any channel still has rows of delay to wait, the new row is held.
static bool pt_row_held()
{
    bool held = false;
    for (int c = 0; c < pt_channel_count; c++)
        if (pt_channel_delay[c] > 0) {
            pt_channel_delay[c]--;
            held = true;
        }
    return held;
}

static void pt_next_row()
{
    int32_t row = pt_row + 1;
    int32_t order = pt_order_index;
    if ((uint32_t)row > 63) {
        row = pt_break_row;
        pt_break_row = 0;
        order++;
    }
    // Past the song's end the song goes on at the restart position. Also taken when a position
    // jump and a pattern loop in one row left the order index outside the song.
    if ((uint32_t)order >= pt_song_length)
        order = pt_restart;
    pt_order_index = order;
    pt_row = row;
    pt_current_pattern = pt_orders[order];
    pt_row_notes = pt_patterns[pt_current_pattern] + pt_channel_count * row;
}

static void pt_trigger(int32_t c, const pt_note *note, int32_t slot)
{
    // The instrument tables hold 1..31; a larger number in the module counts as none.
    int32_t ins = note->instrument < pt_instruments ? note->instrument : 0;
    int32_t e = note->effect;
    if (ins != 0) {
        pt_channel_instrument[c] = ins;
        pt_channel_panning[c] = pt_default_pan[c] * 16;
        pt_channel_volume[c] = pt_sample_volume[ins];
        if (e != 12)
            sd_ops.set_volume(pt_channel_volume[c]);
        if (e != 8)
            sd_ops.set_panning(pt_channel_panning[c]);
        // Also without a note: the new sample data plays on from the old position.
        sd_ops.play_sample(ins);
    }
    if (note->note < pt_no_note) {
        pt_channel_finetune[c] = pt_sample_finetune[pt_channel_instrument[c]];
        int32_t period = pt_period(pt_channel_finetune[c], note->note);
        pt_channel_note_period[c] = period;
        if (e != 3 && e != 5 && slot != pt_slot_note_delay) {
            pt_channel_period[c] = period;
            sd_ops.set_period(period);
            if (e != 9)
                sd_ops.set_offset(0);
            pt_channel_note[c] = note->note;
        }
    }
}

// A player without channels (no module, or one the loader refused) stands still.
void pt_tick()
{
    if (pt_channel_count == 0)
        return;
    if (pt_speed != 0) {
        pt_row_tick++;
        if ((uint32_t)pt_row_tick >= (uint32_t)pt_speed) {
            pt_row_tick = 0;
            if (pt_row_held())
                return;
            pt_next_row();
        }
    }
    for (int32_t c = 0; c < pt_channel_count; c++) {
        const pt_note *note = &pt_row_notes[c];
        int32_t slot = pt_command_slot(note->effect, note->param);
        sd_ops.select_channel(c);
        if (pt_row_tick == 0) {
            pt_trigger(c, note, slot);
            pt_row_start_actions[slot](c, note);
        } else {
            pt_tick_actions[slot](c, note);
        }
    }
}
