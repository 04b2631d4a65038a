// The built-in music: a driving piece in A minor at 131.25 beats a minute (tempo 175, speed 8,
// four rows a beat, one bar = 16 rows, one pattern = 4 bars). Its sections change where the
// show's parts change; see the order list at the bottom.
#include "tools/modgen/mg_score.h"
#include "tools/modgen/mg_instruments.h"
#include "tools/modgen/mg_notation.h"

namespace {

constexpr int mg_bar = 16;

// Chord progressions, one chord a bar.
const char *const mg_prog_main = "Am F C G";
const char *const mg_prog_lift = "F G Em Am";
const char *const mg_prog_minor = "Am Dm Em Am";
const char *const mg_prog_credits = "F G Am Em";
const char *const mg_prog_drama = "Dm Am F E";

// Drums, one character a row.
const char *const mg_kick_four = "X...X...X...X...";
const char *const mg_kick_broken = "X.....X...X.....";
const char *const mg_kick_half = "X.........X.....";
const char *const mg_back_beat = "....X.......X...";
const char *const mg_broken_snare = "....X.......X..o";
const char *const mg_hat_sixteenths = "goxogoxogoxogoxo";
const char *const mg_offbeat = "..x...x...x...x.";
const char *const mg_roll_eighths = "g.g.o.o.x.x.X.X.";
const char *const mg_roll_sixteenths = "ooooxxxxxxxxXXXX";
const char *const mg_rim_figure = "..x..x....x..x.x";
const char *const mg_conga_figure = "x..o..x.o.x..o..";

// Bass and arpeggio figures on the chords (1 3 5 chord tones, 8 t f an octave up).
const char *const mg_bass_offbeat = "..1...1...1...1.";
const char *const mg_bass_rolling = ".118.118.118.118";
const char *const mg_bass_bounce = "1..1..1.1..1..8.";
const char *const mg_bass_long = "1...............";
const char *const mg_acid_line = "1.81.581.18.5.81";
const char *const mg_arp_up = "1358";
const char *const mg_arp_wide = "15t8f8t5";
const char *const mg_stab_offbeat = "..1.....1...1...";

// Melodies, four bars each.
const char *const mg_hook_main =
    "A4 . . A4 . . C5 . . E5 . . D5 . C5 . | A4 . . A4 . . C5 . . F5 . . E5 . C5 . | "
    "G4 . . G4 . . C5 . . E5 . . D5 . C5 . | B4 . . B4 . . D5 . . G5 . . E5 . D5 .";
const char *const mg_hook_lift =
    "C5 . A4 . C5 . F5 . E5 . C5 . A4 . . . | D5 . B4 . D5 . G5 . F5 . D5 . B4 . . . | "
    "E5 . . . B4 . . . G4 . B4 . E5 . G5 . | A5 . . . . . . . E5 . . . C5 . B4 .";
const char *const mg_hook_minor =
    "E5 . E5 . D5 . C5 . D5 . . C5 . . A4 . | F5 . F5 . E5 . D5 . E5 . . D5 . . A4 . | "
    "G5 . G5 . E5 . D5 . E5 . . G5 . . B4 . | C5 . . . B4 . . . A4 . . . . . . .";
const char *const mg_theme_credits =
    "C5 . . . . . . . A4 . . . C5 . . . | D5 . . . . . . . B4 . . . G4 . . . | "
    "E5 . . . . . . . C5 . . . A4 . . . | B4 . . . . . . . G4 . . . E4 . . .";
const char *const mg_theme_drama =
    "F5 . . . E5 . D5 . A4 . . . . . . . | E5 . . . D5 . C5 . E4 . . . . . . . | "
    "F5 . . . G5 . A5 . C5 . . . . . . . | G#5 . . . . . . . B4 . . . E5 . . .";
// Long notes that sing over the chords: a slow vibrato after each one sets in.
const char *const mg_theme_title =
    "E5 . . . .:441 .:441 .:441 .:441 . . . . C5 . . . | F5 . . . .:441 .:441 .:441 .:441 . . . . A4 . . . | "
    "G5 . . . .:441 .:441 .:441 .:441 . . . . E5 . . . | D5 . . . .:441 .:441 .:441 .:441 . . . . B4 . . .";
// Long choir notes on the main and the lifted progressions: a tone of every bar's chord.
const char *const mg_choir_main =
    "A4 . . . . . . . . . . . . . . . | . . . . . . . . . . . . . . . . | "
    "G4 . . . . . . . . . . . . . . . | . . . . . . . . . . . . . . . .";
const char *const mg_choir_lift =
    "A4 . . . . . . . . . . . . . . . | B4 . . . . . . . . . . . . . . . | "
    ". . . . . . . . . . . . . . . . | A4 . . . . . . . . . . . . . . .";

// Volume set on every listed channel at `step` rows apart, sliding from v0 to v1 over [from, to).
// Cells that carry another effect keep it.
void mg_ramp(mg_pattern &p, int ch, int count, int from, int to, int v0, int v1, int step)
{
    for (int row = from; row < to; row += step)
        for (int c = ch; c < ch + count; c++) {
            mg_cell &cell = p.cell[row][c];
            if (cell.effect == 0xC || (cell.effect == 0 && cell.param == 0))
                mg_set(p, row, c, 0xC, v0 + (v1 - v0) * (row - from) / (to - from));
        }
}

// The four-on-the-floor kit: kick, a back beat on `snare` and sixteenth hats.
void mg_groove(mg_pattern &p, int from, int to, int snare)
{
    mg_line(p, ch_kick, ins_kick, 54, from, to, mg_kick_four);
    mg_line(p, ch_snare, snare, 40, from, to, mg_back_beat);
    mg_line(p, ch_hat, ins_hat, 22, from, to, mg_hat_sixteenths);
}

// A two-bar snare roll into the next section, with a riser under it.
void mg_build_up(mg_pattern &p, int from)
{
    mg_line(p, ch_snare, ins_snare, 40, from, from + mg_bar, mg_roll_eighths);
    mg_line(p, ch_snare, ins_snare, 40, from + mg_bar, from + 2 * mg_bar, mg_roll_sixteenths);
    mg_line(p, ch_fx, ins_riser, 38, from, from + 1, "X");
}

// Crash on the downbeat of a section.
void mg_crash(mg_pattern &p, int row)
{
    mg_line(p, ch_fx, ins_crash, 28, row, row + 1, "X");
}

// Pattern 0, the intro: the pad swells in while the opening picture comes out of black.
void mg_intro(mg_pattern &p)
{
    mg_pad(p, ch_pad, ins_pad, 16, 0, 64, mg_chords(mg_prog_main, mg_bar));
    mg_ramp(p, ch_pad, 3, 0, 64, 16, 32, 4);
    mg_line(p, ch_keys, ins_bell, 20, 2 * mg_bar, 4 * mg_bar, mg_theme_credits);
    mg_line(p, ch_arp, ins_pluck, 10, 3 * mg_bar, 4 * mg_bar, "G4 . . . . . D5 . . . . . B4 . . .");
    mg_line(p, ch_fx, ins_revcymbal, 26, 3 * mg_bar, 3 * mg_bar + 1, "X");
    // Tempo 175 (70 ticks a second) and speed 8 for the whole song.
    mg_set(p, 0, ch_keys, 0xF, 0xAF);
    mg_set(p, 0, ch_fx, 0xF, 0x08);
}

// Pattern 1, the title: kick, off-beat bass and the title theme.
void mg_title(mg_pattern &p)
{
    mg_crash(p, 0);
    mg_pad(p, ch_pad, ins_pad, 26, 0, 64, mg_chords(mg_prog_main, mg_bar));
    mg_line(p, ch_kick, ins_kick, 50, 0, 64, mg_kick_four);
    mg_line(p, ch_hat, ins_openhat, 18, mg_bar, 64, mg_offbeat);
    mg_chord_line(p, ch_bass, ins_bass, 36, 0, 64, mg_chords(mg_prog_main, mg_bar), 33, mg_bass_offbeat);
    mg_line(p, ch_keys, ins_strings, 28, 0, 64, mg_theme_title);
    mg_line(p, ch_snare, ins_snare, 34, 3 * mg_bar, 4 * mg_bar, mg_roll_eighths);
}

// Patterns 2 to 4, the first section under the shadow scene.
void mg_section_one(mg_pattern &p, int variant)
{
    std::vector<mg_chord> chords = mg_chords(mg_prog_main, mg_bar);
    mg_groove(p, 0, 64, ins_clap);
    mg_line(p, ch_perc, ins_openhat, 18, 0, 64, mg_offbeat);
    mg_pad(p, ch_pad, ins_pad, 22, 0, 64, chords);
    mg_chord_line(p, ch_bass, ins_bass, 38, 0, 64, chords, 33, variant == 0 ? mg_bass_offbeat : mg_bass_rolling);
    mg_chord_line(p, ch_arp, ins_pluck, 18, 0, 64, chords, 52, mg_arp_up);
    if (variant == 0) {
        // Accents where the shadow scene's receiver lands (row 16) and its caster arrives (row 32).
        mg_crash(p, 0);
        mg_line(p, ch_keys, ins_tom, 40, mg_bar, mg_bar + 1, "X");
        mg_crash(p, 2 * mg_bar);
        return;
    }
    mg_line(p, ch_lead, ins_supersaw, 30, 0, 64, mg_hook_main);
    if (variant == 1) {
        mg_echo(p, ch_lead, ch_keys, 3, 12, 0, 64);
    } else {
        mg_line(p, ch_keys, ins_bell, 18, 0, 64, mg_hook_main);
        mg_build_up(p, 2 * mg_bar);
    }
}

// Pattern 5, the curtain: a broken beat on a new progression, fuller from its second half.
void mg_curtain(mg_pattern &p)
{
    std::vector<mg_chord> chords = mg_chords(mg_prog_lift, mg_bar);
    mg_crash(p, 0);
    mg_line(p, ch_kick, ins_kick, 54, 0, 64, mg_kick_broken);
    mg_line(p, ch_snare, ins_snare, 40, 0, 64, mg_broken_snare);
    mg_line(p, ch_hat, ins_hat, 20, 2 * mg_bar, 64, mg_hat_sixteenths);
    mg_line(p, ch_perc, ins_rim, 22, 0, 64, mg_rim_figure);
    mg_pad(p, ch_pad, ins_pad, 22, 0, 64, chords);
    mg_chord_line(p, ch_bass, ins_reese, 40, 0, 64, chords, 33, mg_bass_long);
    mg_line(p, ch_lead, ins_square, 30, 0, 64, mg_hook_lift);
    mg_crash(p, 2 * mg_bar);
}

// Patterns 6 and 7, the lattice flight: acid bass under the main hook.
void mg_lattice(mg_pattern &p, int variant)
{
    std::vector<mg_chord> chords = mg_chords(mg_prog_main, mg_bar);
    mg_groove(p, 0, 64, ins_clap);
    mg_line(p, ch_perc, ins_openhat, 18, 0, 64, mg_offbeat);
    mg_pad(p, ch_pad, ins_pad, 20, 0, 64, chords);
    mg_chord_line(p, ch_bass, ins_acid, 34, 0, 64, chords, 33, mg_acid_line);
    mg_chord_line(p, ch_arp, ins_pluck, 16, 0, 64, chords, 52, mg_arp_wide);
    if (variant == 0) {
        mg_line(p, ch_lead, ins_square, 26, 2 * mg_bar, 64, mg_hook_main);
        mg_crash(p, 2 * mg_bar);
    } else {
        mg_line(p, ch_lead, ins_supersaw, 32, 0, 64, mg_hook_main);
        mg_line(p, ch_keys, ins_choir, 20, 0, 64, mg_choir_main);
        mg_line(p, ch_snare, ins_clap, 40, 3 * mg_bar, 4 * mg_bar, "....X.......X.XX");
    }
}

// Pattern 8, the credits: half-time drums, a bell theme, a long bass.
void mg_credits(mg_pattern &p)
{
    std::vector<mg_chord> chords = mg_chords(mg_prog_credits, mg_bar);
    mg_crash(p, 0);
    mg_line(p, ch_kick, ins_kick, 48, 0, 64, mg_kick_half);
    mg_line(p, ch_snare, ins_snare, 34, 0, 64, "........X.......");
    mg_line(p, ch_perc, ins_ride, 20, 0, 64, "x...o...x...o...");
    mg_pad(p, ch_pad, ins_pad, 24, 0, 64, chords);
    mg_chord_line(p, ch_bass, ins_reese, 38, 0, 64, chords, 33, mg_bass_long);
    mg_line(p, ch_keys, ins_bell, 30, 0, 64, mg_theme_credits);
    mg_chord_line(p, ch_arp, ins_pluck, 12, 0, 64, chords, 52, "1.5.8.5.t.5.8.5.");
}

// Pattern 9: a break while the screen holds still, then the drop as the credits shatter.
void mg_break_and_drop(mg_pattern &p)
{
    mg_pad(p, ch_pad, ins_pad, 28, 0, 32, mg_chords("F G", mg_bar));
    mg_line(p, ch_keys, ins_choir, 26, 0, 32, mg_choir_lift);
    mg_line(p, ch_fx, ins_riser, 38, 0, 1, "X");
    mg_line(p, ch_snare, ins_snare, 34, mg_bar, 2 * mg_bar, mg_roll_sixteenths);
    std::vector<mg_chord> chords = mg_chords("Am F", mg_bar);
    mg_line(p, ch_fx, ins_impact, 40, 32, 33, "X");
    mg_line(p, ch_perc, ins_crash, 28, 32, 33, "X");
    mg_groove(p, 32, 64, ins_clap);
    mg_pad(p, ch_pad, ins_pad, 22, 32, 64, chords);
    mg_chord_line(p, ch_bass, ins_bass, 38, 32, 64, chords, 33, mg_bass_rolling);
    mg_line(p, ch_lead, ins_supersaw, 32, 32, 64, mg_hook_main);
    mg_echo(p, ch_lead, ch_keys, 3, 12, 32, 64);
}

// Patterns 10 and 11, the vortex: minor chords with stabs and the square lead.
void mg_vortex(mg_pattern &p, int variant)
{
    std::vector<mg_chord> chords = mg_chords(mg_prog_minor, mg_bar);
    mg_groove(p, 0, 64, ins_snare);
    mg_line(p, ch_perc, ins_shaker, 16, 0, 64, "x.o.x.o.x.o.x.ox");
    mg_pad(p, ch_pad, ins_pad, 20, 0, 64, chords);
    mg_chord_line(p, ch_bass, ins_reese, 40, 0, 64, chords, 33, mg_bass_rolling);
    mg_chord_line(p, ch_arp, ins_stab, 22, 0, 64, chords, 57, mg_stab_offbeat);
    mg_line(p, ch_lead, ins_square, 28, 0, 64, mg_hook_minor);
    if (variant == 0) {
        mg_crash(p, 2 * mg_bar);
    } else {
        mg_crash(p, 0);
        mg_line(p, ch_keys, ins_bell, 18, 0, 64, mg_hook_minor);
        mg_line(p, ch_fx, ins_zap, 22, 3 * mg_bar, 4 * mg_bar, "..X.....X...X.X.");
    }
}

// Pattern 12, the bouncing ball: toms where it hits the floor (rows 10, 29, 48).
void mg_bounce(mg_pattern &p)
{
    std::vector<mg_chord> chords = mg_chords("C G Am F", mg_bar);
    mg_line(p, ch_fx, ins_hey, 30, 0, 1, "X");
    mg_line(p, ch_kick, ins_kick, 52, 0, 64, mg_kick_four);
    mg_line(p, ch_snare, ins_clap, 36, 0, 64, mg_back_beat);
    mg_line(p, ch_hat, ins_hat, 20, 0, 64, mg_offbeat);
    for (int row : {10, 29, 48})
        mg_line(p, ch_perc, ins_tom, 44, row, row + 1, "X");
    mg_pad(p, ch_pad, ins_pad, 22, 0, 64, chords);
    mg_chord_line(p, ch_bass, ins_bass, 38, 0, 64, chords, 33, mg_bass_bounce);
    mg_chord_line(p, ch_arp, ins_pluck, 16, 0, 64, chords, 52, mg_arp_up);
    mg_line(p, ch_keys, ins_organ, 22, 0, 64,
            "E5 . . . . . . . D5 . . . . . . . | D5 . . . . . . . B4 . . . . . . . | "
            "C5 . . . . . . . E5 . . . . . . . | C5 . . . . . . . A4 . . . . . . .");
}

// Pattern 13: the ball at rest, the hoppers take over with congas and the lifted hook.
void mg_hoppers(mg_pattern &p)
{
    std::vector<mg_chord> chords = mg_chords(mg_prog_lift, mg_bar);
    mg_groove(p, 0, 64, ins_clap);
    mg_line(p, ch_perc, ins_conga, 30, 0, 64, mg_conga_figure);
    mg_pad(p, ch_pad, ins_pad, 22, 0, 64, chords);
    mg_chord_line(p, ch_bass, ins_bass, 38, 0, 64, chords, 33, mg_bass_bounce);
    mg_line(p, ch_lead, ins_square, 28, 0, 64, mg_hook_lift);
    mg_line(p, ch_keys, ins_organ, 18, 0, 64, mg_hook_lift);
    mg_build_up(p, 2 * mg_bar);
}

// Pattern 14, played under the sprite and again under the fire. Its kick makes the show's beat;
// the shaker of its second half adds a beat every other row; its snare channel names only the snare.
void mg_beat_section(mg_pattern &p)
{
    std::vector<mg_chord> chords = mg_chords(mg_prog_main, mg_bar);
    mg_crash(p, 0);
    mg_groove(p, 0, 64, ins_snare);
    mg_line(p, ch_perc, ins_rim, 22, 0, 2 * mg_bar, mg_rim_figure);
    mg_line(p, ch_perc, ins_shaker, 20, 2 * mg_bar, 4 * mg_bar, "xoxoxoxoxoxoxoxo");
    mg_pad(p, ch_pad, ins_pad, 20, 0, 64, chords);
    mg_chord_line(p, ch_bass, ins_bass, 40, 0, 64, chords, 33, mg_bass_rolling);
    mg_chord_line(p, ch_arp, ins_pluck, 16, 0, 64, chords, 52, mg_arp_wide);
    mg_line(p, ch_lead, ins_supersaw, 32, 0, 64, mg_hook_main);
    mg_line(p, ch_keys, ins_hey, 26, 3 * mg_bar + 12, 3 * mg_bar + 13, "X");
    mg_echo(p, ch_lead, ch_keys, 3, 12, 0, 64);
}

// Pattern 16, the fire (played twice): acid and the lifted hook; the snare channel keeps the snare.
void mg_fire(mg_pattern &p)
{
    std::vector<mg_chord> chords = mg_chords(mg_prog_lift, mg_bar);
    mg_crash(p, 0);
    mg_groove(p, 0, 64, ins_snare);
    mg_line(p, ch_perc, ins_rim, 22, 0, 64, mg_rim_figure);
    mg_pad(p, ch_pad, ins_pad, 20, 0, 64, chords);
    mg_chord_line(p, ch_bass, ins_acid, 36, 0, 64, chords, 33, mg_acid_line);
    mg_line(p, ch_lead, ins_square, 28, 0, 64, mg_hook_lift);
    mg_line(p, ch_keys, ins_supersaw, 20, 0, 64, mg_hook_lift);
    mg_crash(p, 2 * mg_bar);
}

// Pattern 15: a half-pattern bridge that breaks off at row 31 into the finale.
void mg_bridge(mg_pattern &p)
{
    mg_line(p, ch_kick, ins_kick, 50, 0, 24, mg_kick_four);
    mg_line(p, ch_hat, ins_openhat, 18, 0, 32, mg_offbeat);
    mg_pad(p, ch_pad, ins_pad, 24, 0, 32, mg_chords("F G", mg_bar));
    mg_chord_line(p, ch_bass, ins_bass, 36, 0, 32, mg_chords("F G", mg_bar), 33, mg_bass_offbeat);
    mg_build_up(p, 0);
    mg_set(p, 31, ch_fx, 0xD, 0x00);
}

// The finale's drive under the balls, rows [0, end): crash, kit, open hats, pad and rolling bass.
std::vector<mg_chord> mg_finale_drive(mg_pattern &p, const char *prog, int end, int snare, int bass)
{
    std::vector<mg_chord> chords = mg_chords(prog, mg_bar);
    mg_crash(p, 0);
    mg_groove(p, 0, end, snare);
    mg_line(p, ch_perc, ins_openhat, 18, 0, end, mg_offbeat);
    mg_pad(p, ch_pad, ins_pad, 22, 0, 64, chords);
    mg_chord_line(p, ch_bass, bass, 38, 0, end, chords, 33, mg_bass_rolling);
    return chords;
}

// Pattern 17: the finale opens with a hit and the main hook.
void mg_finale_open(mg_pattern &p)
{
    std::vector<mg_chord> chords = mg_finale_drive(p, mg_prog_main, 64, ins_clap, ins_bass);
    mg_line(p, ch_keys, ins_impact, 40, 0, 1, "X");
    mg_line(p, ch_lead, ins_supersaw, 32, 0, 64, mg_hook_main);
    mg_echo(p, ch_lead, ch_keys, 3, 12, mg_bar, 64);
    mg_chord_line(p, ch_arp, ins_pluck, 16, 0, 64, chords, 52, mg_arp_up);
}

// Pattern 18: the lifted hook with the choir.
void mg_finale_lift(mg_pattern &p)
{
    std::vector<mg_chord> chords = mg_finale_drive(p, mg_prog_lift, 64, ins_clap, ins_bass);
    mg_line(p, ch_lead, ins_square, 28, 0, 64, mg_hook_lift);
    mg_line(p, ch_keys, ins_choir, 22, 0, 64, mg_choir_lift);
    mg_chord_line(p, ch_arp, ins_pluck, 16, 0, 64, chords, 52, mg_arp_wide);
}

// Pattern 20: a short breakdown, the credits theme over kick and pad alone, then a build-up.
void mg_breakdown(mg_pattern &p)
{
    std::vector<mg_chord> chords = mg_chords(mg_prog_credits, mg_bar);
    mg_pad(p, ch_pad, ins_pad, 22, 0, 64, chords);
    mg_line(p, ch_kick, ins_kick, 46, 0, 2 * mg_bar, mg_kick_half);
    mg_line(p, ch_keys, ins_strings, 28, 0, 64, mg_theme_credits);
    mg_chord_line(p, ch_arp, ins_pluck, 16, 0, 64, chords, 52, mg_arp_up);
    mg_chord_line(p, ch_bass, ins_reese, 36, 0, 64, chords, 33, mg_bass_long);
    mg_groove(p, 2 * mg_bar, 4 * mg_bar, ins_clap);
    mg_build_up(p, 2 * mg_bar);
}

// Pattern 21: the drama of the harmonic minor (E major in A minor).
void mg_finale_drama(mg_pattern &p)
{
    std::vector<mg_chord> chords = mg_finale_drive(p, mg_prog_drama, 64, ins_snare, ins_reese);
    mg_line(p, ch_lead, ins_supersaw, 30, 0, 64, mg_theme_drama);
    mg_chord_line(p, ch_arp, ins_pluck, 16, 0, 64, chords, 52, mg_arp_wide);
    mg_line(p, ch_keys, ins_hey, 26, 3 * mg_bar + 12, 3 * mg_bar + 13, "X");
}

// Pattern 22: the main hook doubled by the bell, with stabs.
void mg_finale_high(mg_pattern &p)
{
    mg_finale_drive(p, mg_prog_main, 64, ins_clap, ins_bass);
    mg_line(p, ch_lead, ins_supersaw, 32, 0, 64, mg_hook_main);
    mg_line(p, ch_keys, ins_bell, 20, 0, 64, mg_hook_main);
    mg_chord_line(p, ch_arp, ins_stab, 18, 0, 64, mg_chords("Am", mg_bar), 57, mg_stab_offbeat);
}

// Pattern 23: the last climax, the hook once more, then one held chord from row 60, where the
// final picture appears.
void mg_climax(mg_pattern &p)
{
    std::vector<mg_chord> chords = mg_finale_drive(p, mg_prog_main, 60, ins_clap, ins_bass);
    mg_line(p, ch_lead, ins_supersaw, 32, 0, 60, mg_hook_main);
    mg_line(p, ch_keys, ins_choir, 24, 0, 60, mg_choir_main);
    mg_chord_line(p, ch_arp, ins_pluck, 16, 0, 60, chords, 52, mg_arp_up);
    mg_line(p, ch_fx, ins_impact, 40, 60, 61, "X");
    mg_line(p, ch_perc, ins_crash, 30, 60, 61, "X");
    mg_line(p, ch_bass, ins_reese, 38, 60, 61, "A1");
    mg_pad(p, ch_pad, ins_pad, 30, 60, 64, mg_chords("Am", 4));
}

// Pattern 19, the outro: the pad fades under a last bell figure; the song stops on row 63.
void mg_outro(mg_pattern &p)
{
    mg_line(p, ch_keys, ins_bell, 22, 0, 32, "A4 . . . . . E5 . . . . . C5 . . . | . . . . . . . . . . . . . . . .");
    mg_line(p, ch_keys, ins_bell, 14, 32, 48, "A4 . . . . . E5 . . . . . C5 . . .");
    mg_ramp(p, ch_pad, 3, 0, 62, 30, 6, 2);
    mg_line(p, ch_lead, ins_strings, 20, 0, 1, "A4");
    mg_line(p, ch_lead, ins_strings, 14, 24, 25, "E4");
    // Speed 0 on the last row freezes the song there; the row names no note and no instrument,
    // since a frozen row's start repeats on every tick. The pad loops on under the closing picture.
    mg_set(p, 63, ch_kick, 0xF, 0x00);
}

} // namespace

void mg_compose(mg_song &song)
{
    song.patterns.assign(mg_pattern_count, mg_pattern{});
    for (mg_pattern &p : song.patterns)
        for (auto &row : p.cell)
            for (mg_cell &c : row)
                c = mg_empty_cell;
    std::vector<mg_pattern> &pt = song.patterns;
    mg_intro(pt[0]);
    mg_title(pt[1]);
    mg_section_one(pt[2], 0);
    mg_section_one(pt[3], 1);
    mg_section_one(pt[4], 2);
    mg_curtain(pt[5]);
    mg_lattice(pt[6], 0);
    mg_lattice(pt[7], 1);
    mg_credits(pt[8]);
    mg_break_and_drop(pt[9]);
    mg_vortex(pt[10], 0);
    mg_vortex(pt[11], 1);
    mg_bounce(pt[12]);
    mg_hoppers(pt[13]);
    mg_beat_section(pt[14]);
    mg_bridge(pt[15]);
    mg_fire(pt[16]);
    mg_finale_open(pt[17]);
    mg_finale_lift(pt[18]);
    mg_outro(pt[19]);
    mg_breakdown(pt[20]);
    mg_finale_drama(pt[21]);
    mg_finale_high(pt[22]);
    mg_climax(pt[23]);
    // Patterns 14 and 16 play twice: sprite, fire, fire, orbit. Pattern 15 breaks off halfway.
    song.orders = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 14, 16, 15, 17, 18, 20, 21, 22, 23, 19};
    song.restart = 25;
}
