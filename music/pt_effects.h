// Effect commands: the row-start and per-tick action of every command, chosen by table.
#pragma once
#include <cstdint>

#include "music/pt.h"

using pt_command_fn = void (*)(int32_t c, const pt_note *note);

// A note's command slot: its effect 0..15, or 16 + x for the extended command Ex (x = p >> 4).
// Slot 14 itself is never chosen.
constexpr int pt_command_slots = 32;
constexpr int32_t pt_slot_note_delay = 16 + 0xD;

inline int32_t pt_command_slot(uint8_t effect, uint8_t param)
{
    return effect == 14 ? 16 + (param >> 4) : effect;
}

// The parameter's high and low nibbles; the low one is also the argument of an extended command.
inline int32_t pt_param_x(const pt_note *note)
{
    return note->param >> 4;
}

inline int32_t pt_param_y(const pt_note *note)
{
    return note->param & 15;
}

// Run on row tick 0 after the note is handled.
extern const pt_command_fn pt_row_start_actions[pt_command_slots];
// Run on every other tick of the row.
extern const pt_command_fn pt_tick_actions[pt_command_slots];
