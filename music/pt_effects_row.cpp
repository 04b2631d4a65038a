// Row-start actions of the effect commands, run on row tick 0 after the note is handled.
#include "music/pt_effects.h"
#include "sound/sd.h"

static void pt_row_none(int32_t, const pt_note *)
{
}

// The arpeggio's base note is sent again; the channel's period is left alone.
static void pt_row_arpeggio(int32_t c, const pt_note *note)
{
    if (note->param != 0)
        sd_ops.set_period(pt_period(pt_channel_finetune[c], pt_channel_note[c]));
}

static void pt_row_set_panning(int32_t c, const pt_note *note)
{
    pt_channel_panning[c] = note->param;
    sd_ops.set_panning(note->param);
}

static void pt_row_sample_offset(int32_t, const pt_note *note)
{
    sd_ops.set_offset(note->param * 256u);
}

// The next row starts order p at the break row (the order wraps to the restart position when
// p is past the song). Until then the position reads row 63 of order p - 1.
static void pt_row_position_jump(int32_t, const pt_note *note)
{
    pt_row = 63;
    pt_order_index = note->param - 1;
}

// No upper limit: a volume above 64 is stored and sent as it is (the next slide limits it).
static void pt_row_set_volume(int32_t c, const pt_note *note)
{
    pt_channel_volume[c] = note->param;
    sd_ops.set_volume(note->param);
}

// The parameter is read as two decimal digits. A row past the pattern's last starts it at 0.
static void pt_row_pattern_break(int32_t, const pt_note *note)
{
    int32_t row = pt_param_x(note) * 10 + pt_param_y(note);
    pt_row = 63;
    pt_break_row = row > 63 ? 0 : row;
}

// E1x mirrors E2x: one step up in pitch, not past the smallest period.
static void pt_row_fine_slide_up(int32_t c, const pt_note *)
{
    if (pt_channel_period[c] > pt_period_lowest) {
        pt_channel_period[c]--;
        sd_ops.set_period(pt_channel_period[c]);
    }
}

// The step is always 1 whatever the argument.
static void pt_row_fine_slide_down(int32_t c, const pt_note *)
{
    if (pt_channel_period[c] < pt_period_highest) {
        pt_channel_period[c]++;
        sd_ops.set_period(pt_channel_period[c]);
    }
}

static void pt_row_glissando(int32_t c, const pt_note *note)
{
    pt_channel_glissando[c] = pt_param_y(note);
}

// One waveform for all channels; arguments 4..15 choose a waveform without restarting it.
static void pt_row_vibrato_wave(int32_t c, const pt_note *note)
{
    if (pt_param_y(note) <= 3)
        pt_channel_vibrato_pos[c] = 0;
    pt_vibrato_wave = pt_wave_tables[pt_param_y(note) & 3];
}

static void pt_row_tremolo_wave(int32_t c, const pt_note *note)
{
    if (pt_param_y(note) <= 3)
        pt_channel_tremolo_pos[c] = 0;
    pt_tremolo_wave = pt_wave_tables[pt_param_y(note) & 3];
}

// Holds until the next note, which takes its instrument's finetune again.
static void pt_row_set_finetune(int32_t c, const pt_note *note)
{
    pt_channel_finetune[c] = pt_param_y(note);
}

// E60 marks the loop row; E6x jumps back to it x times, so the looped rows play x + 1 times.
static void pt_row_pattern_loop(int32_t c, const pt_note *note)
{
    int32_t x = pt_param_y(note);
    if (x == 0) {
        pt_channel_loop_row[c] = pt_row;
        return;
    }
    if (pt_channel_loop_count[c] == 0) {
        pt_channel_loop_count[c] = x;
        pt_row = pt_channel_loop_row[c] - 1;
    } else if (--pt_channel_loop_count[c] > 0) {
        pt_row = pt_channel_loop_row[c] - 1;
    }
}

// The channel's default panning changes for every later instrument on it.
static void pt_row_default_panning(int32_t c, const pt_note *note)
{
    pt_default_pan[c] = (uint8_t)pt_param_y(note);
    sd_ops.set_panning(pt_param_y(note) * 16);
}

static void pt_row_fine_volume_up(int32_t c, const pt_note *)
{
    if (pt_channel_volume[c] <= 63) {
        pt_channel_volume[c]++;
        sd_ops.set_volume(pt_channel_volume[c]);
    }
}

static void pt_row_fine_volume_down(int32_t c, const pt_note *)
{
    if (pt_channel_volume[c] > 0) {
        pt_channel_volume[c]--;
        sd_ops.set_volume(pt_channel_volume[c]);
    }
}

static void pt_row_pattern_delay(int32_t c, const pt_note *note)
{
    pt_channel_delay[c] = pt_param_y(note);
}

// 0 stops the rows; 1..31 set the speed, 32 and more the tempo.
static void pt_row_speed_tempo(int32_t, const pt_note *note)
{
    if (note->param <= 31)
        pt_speed = note->param;
    else
        pt_tempo = note->param;
}

const pt_command_fn pt_row_start_actions[pt_command_slots] = {
    pt_row_arpeggio,          // 0xy
    pt_row_none,              // 1xx slide up
    pt_row_none,              // 2xx slide down
    pt_row_none,              // 3xx tone portamento
    pt_row_none,              // 4xy vibrato
    pt_row_none,              // 5xy portamento and volume slide
    pt_row_none,              // 6xy vibrato and volume slide
    pt_row_none,              // 7xy tremolo
    pt_row_set_panning,       // 8xx
    pt_row_sample_offset,     // 9xx
    pt_row_none,              // Axy volume slide
    pt_row_position_jump,     // Bxx
    pt_row_set_volume,        // Cxx
    pt_row_pattern_break,     // Dxy
    pt_row_none,              // E: never chosen, see the slots below
    pt_row_speed_tempo,       // Fxx
    pt_row_none,              // E0x
    pt_row_fine_slide_up,     // E1x
    pt_row_fine_slide_down,   // E2x
    pt_row_glissando,         // E3x
    pt_row_vibrato_wave,      // E4x
    pt_row_set_finetune,      // E5x
    pt_row_pattern_loop,      // E6x
    pt_row_tremolo_wave,      // E7x
    pt_row_default_panning,   // E8x
    pt_row_none,              // E9x retrigger
    pt_row_fine_volume_up,    // EAx
    pt_row_fine_volume_down,  // EBx
    pt_row_none,              // ECx note cut
    pt_row_none,              // EDx note delay
    pt_row_pattern_delay,     // EEx
    pt_row_none,              // EFx
};
