// Score notation: phrases of row tokens, chord symbols, and the helpers that write them into patterns.
#pragma once
#include "tools/modgen/mg_module.h"

#include <vector>

// A phrase is one token per row, written over rows [from, to) of a channel and repeated to fill them.
// Tokens are separated by blanks ("|" marks bars and is skipped); a phrase made only of the
// one-character tokens below may be written without blanks, a character a row. A token is a head with an optional ":EPP" effect (E and PP in hex):
//   .  or -        nothing new (an effect alone: ".:A02")
//   X x o g        a hit at the instrument's own pitch, at 100, 75, 50 or 30 % of the volume
//   A4 C#5 Bb3     a note at that pitch (4 = the octave of the A at 440 Hz)
//   ^              silence the channel (C00)
// Notes and hits get C (set volume) with `vol` unless the token has its own effect; vol < 0 gives
// them the instrument's volume.
void mg_line(mg_pattern &p, int ch, int ins, int vol, int from, int to, const char *text);

// A chord: a root pitch class and three pitch-class offsets from it.
struct mg_chord {
    int root;
    int tone[3];
};

// Chord symbols, one token per `rows` rows: "Am", "F", "C#", "Bbsus4", "Gsus2", "Bdim"; "." keeps the
// previous chord. Returns one chord per row.
std::vector<mg_chord> mg_chords(const char *text, int rows);

// Three channels from `ch` hold the chords, each tone in the octave from E3, assigned to the
// voices with the least movement;
// the first chord sounds on all three, later ones retrigger only the voices that move.
void mg_pad(mg_pattern &p, int ch, int ins, int vol, int from, int to, const std::vector<mg_chord> &chords);

// A line built on the chords, one character per row, repeated:
//   1 3 5   the root (in the octave from `low`) and the middle and top tones above it
//   8 t f   the same an octave up
//   . -     nothing;  ^ silence
void mg_chord_line(mg_pattern &p, int ch, int ins, int vol, int from, int to,
                   const std::vector<mg_chord> &chords, int low, const char *rhythm);

// An echo: every note of channel `src` in rows [from, to) comes again `delay` rows later on
// channel `dst` at volume `vol`, where that cell holds no note of its own.
void mg_echo(mg_pattern &p, int src, int dst, int delay, int vol, int from, int to);

// One cell, for the few rows a phrase does not express (tempo, break, stop).
void mg_set(mg_pattern &p, int row, int ch, int effect, int param);
