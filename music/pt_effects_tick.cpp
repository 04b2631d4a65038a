// Per-tick actions of the effect commands, run on every row tick but 0.
#include "music/pt_effects.h"
#include "sound/sd.h"

static int32_t pt_clamp_volume(int32_t v)
{
    return v < 0 ? 0 : v > 64 ? 64 : v;
}

// True on tick x of the row, and on the row's last tick when the row is too short to reach x.
static bool pt_on_tick(int32_t x)
{
    return pt_row_tick == x || (pt_row_tick == pt_speed - 1 && pt_speed <= x);
}

// The period moves toward the last note's period by speed and stops on it.
static void pt_slide_to_note(int32_t c, int32_t speed)
{
    int32_t period = pt_channel_period[c];
    int32_t target = pt_channel_note_period[c];
    if (period < target) {
        period += speed;
        if (period > target)
            period = target;
    } else if (period > target) {
        period -= speed;
        if (period < target)
            period = target;
    }
    pt_channel_period[c] = period;
}

// Only the sent period swings; the channel's own period and the position on a new note stay.
static void pt_vibrato(int32_t c)
{
    int32_t w = pt_vibrato_wave[pt_channel_vibrato_pos[c]];
    sd_ops.set_period(pt_channel_period[c] + w * pt_channel_vibrato_depth[c] / 127);
    pt_channel_vibrato_pos[c] = (pt_channel_vibrato_pos[c] + pt_channel_vibrato_speed[c]) & 63;
}

// Up by x when x is set, else down by y; the stored volume is limited to 0..64.
static void pt_volume_slide(int32_t c, const pt_note *note)
{
    if (note->param > 15)
        pt_channel_volume[c] += pt_param_x(note);
    else
        pt_channel_volume[c] -= pt_param_y(note);
    pt_channel_volume[c] = pt_clamp_volume(pt_channel_volume[c]);
    sd_ops.set_volume(pt_channel_volume[c]);
}

// Restarts the row's note at its own period, as a fresh trigger does.
static void pt_restart_note(int32_t c, int32_t n)
{
    pt_channel_period[c] = pt_period(pt_channel_finetune[c], n);
    sd_ops.set_volume(pt_channel_volume[c]);
    sd_ops.set_period(pt_channel_period[c]);
    sd_ops.set_offset(0);
}

static void pt_tick_none(int32_t, const pt_note *)
{
}

// Base note, note + x, note + y in turn by row tick modulo 3.
static void pt_tick_arpeggio(int32_t c, const pt_note *note)
{
    if (note->param == 0)
        return;
    int32_t offsets[3] = {0, pt_param_x(note), pt_param_y(note)};
    int32_t index = pt_channel_note[c] + offsets[pt_row_tick % 3];
    sd_ops.set_period(pt_period(pt_channel_finetune[c], index));
}

// A result of 26 or less is raised to 27, also with a parameter of 0.
static void pt_tick_slide_up(int32_t c, const pt_note *note)
{
    pt_channel_period[c] -= note->param;
    if (pt_channel_period[c] < pt_period_lowest)
        pt_channel_period[c] = pt_period_lowest;
    sd_ops.set_period(pt_channel_period[c]);
}

static void pt_tick_slide_down(int32_t c, const pt_note *note)
{
    pt_channel_period[c] += note->param;
    if (pt_channel_period[c] > pt_period_highest)
        pt_channel_period[c] = pt_period_highest;
    sd_ops.set_period(pt_channel_period[c]);
}

// With glissando the sent period is the nearest note at or below the pitch: the largest index
// whose period is at least the channel's, or 0 when none is.
static void pt_tick_tone_portamento(int32_t c, const pt_note *note)
{
    if (note->param != 0)
        pt_channel_porta_speed[c] = note->param;
    pt_slide_to_note(c, pt_channel_porta_speed[c]);
    if (pt_channel_glissando[c] == 0) {
        sd_ops.set_period(pt_channel_period[c]);
        return;
    }
    int32_t k = pt_no_note;
    while (k > 0 && pt_period(pt_channel_finetune[c], k) < pt_channel_period[c])
        k--;
    sd_ops.set_period(pt_period(pt_channel_finetune[c], k));
}

static void pt_tick_vibrato(int32_t c, const pt_note *note)
{
    if (pt_param_y(note) != 0)
        pt_channel_vibrato_depth[c] = pt_param_y(note);
    if (pt_param_x(note) != 0)
        pt_channel_vibrato_speed[c] = pt_param_x(note);
    pt_vibrato(c);
}

// The portamento goes on at its stored speed, without glissando.
static void pt_tick_porta_volume_slide(int32_t c, const pt_note *note)
{
    pt_slide_to_note(c, pt_channel_porta_speed[c]);
    sd_ops.set_period(pt_channel_period[c]);
    pt_volume_slide(c, note);
}

static void pt_tick_vibrato_volume_slide(int32_t c, const pt_note *note)
{
    pt_vibrato(c);
    pt_volume_slide(c, note);
}

// Depth is twice y. Only the sent volume swings, limited to 0..64.
static void pt_tick_tremolo(int32_t c, const pt_note *note)
{
    if (pt_param_y(note) != 0)
        pt_channel_tremolo_depth[c] = 2 * pt_param_y(note);
    if (pt_param_x(note) != 0)
        pt_channel_tremolo_speed[c] = pt_param_x(note);
    int32_t w = pt_tremolo_wave[pt_channel_tremolo_pos[c]];
    int32_t v = pt_channel_volume[c] + w * pt_channel_tremolo_depth[c] / 127;
    pt_channel_tremolo_pos[c] = (pt_channel_tremolo_pos[c] + pt_channel_tremolo_speed[c]) & 63;
    sd_ops.set_volume(pt_clamp_volume(v));
}

// Ticks that are multiples of x restart the row's note; the arpeggio's base note stays.
static void pt_tick_retrigger(int32_t c, const pt_note *note)
{
    int32_t x = pt_param_y(note);
    if (x != 0 && note->note < pt_no_note && pt_row_tick % x == 0)
        pt_restart_note(c, note->note);
}

// Silences the sound only: the channel's volume stays for later slides.
static void pt_tick_note_cut(int32_t, const pt_note *note)
{
    if (pt_on_tick(pt_param_y(note)))
        sd_ops.set_volume(0);
}

// The note held back on tick 0 starts now; its instrument was already applied then.
static void pt_tick_note_delay(int32_t c, const pt_note *note)
{
    if (note->note < pt_no_note && pt_on_tick(pt_param_y(note))) {
        pt_channel_note[c] = note->note;
        pt_restart_note(c, note->note);
    }
}

const pt_command_fn pt_tick_actions[pt_command_slots] = {
    pt_tick_arpeggio,              // 0xy
    pt_tick_slide_up,              // 1xx
    pt_tick_slide_down,            // 2xx
    pt_tick_tone_portamento,       // 3xx
    pt_tick_vibrato,               // 4xy
    pt_tick_porta_volume_slide,    // 5xy
    pt_tick_vibrato_volume_slide,  // 6xy
    pt_tick_tremolo,               // 7xy
    pt_tick_none,                  // 8xx set panning
    pt_tick_none,                  // 9xx sample offset
    pt_volume_slide,               // Axy
    pt_tick_none,                  // Bxx position jump
    pt_tick_none,                  // Cxx set volume
    pt_tick_none,                  // Dxy pattern break
    pt_tick_none,                  // E: never chosen, see the slots below
    pt_tick_none,                  // Fxx speed or tempo
    pt_tick_none,                  // E0x
    pt_tick_none,                  // E1x fine slide up
    pt_tick_none,                  // E2x fine slide down
    pt_tick_none,                  // E3x glissando
    pt_tick_none,                  // E4x vibrato waveform
    pt_tick_none,                  // E5x set finetune
    pt_tick_none,                  // E6x pattern loop
    pt_tick_none,                  // E7x tremolo waveform
    pt_tick_none,                  // E8x set panning
    pt_tick_retrigger,             // E9x
    pt_tick_none,                  // EAx fine volume up
    pt_tick_none,                  // EBx fine volume down
    pt_tick_note_cut,              // ECx
    pt_tick_note_delay,            // EDx
    pt_tick_none,                  // EEx pattern delay
    pt_tick_none,                  // EFx
};
