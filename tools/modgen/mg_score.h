// The composition: order list and the 24 patterns of the built-in music.
#pragma once
#include "tools/modgen/mg_module.h"

// Channels and what they carry throughout the song.
enum mg_channel {
    ch_kick = 0,    // kick (instrument 3): its current instrument gives the show a beat every 8 rows
    ch_snare = 1,   // snare (4) or clap; only the snare in patterns 14 and 16, which grows the fire
    ch_hat = 2,     // closed and open hats
    ch_perc = 3,    // shaker (5), rim, toms, congas, ride
    ch_bass = 4,
    ch_pad = 5,     // 5, 6 and 7: the three voices of the looped pad
    ch_lead = 8,
    ch_arp = 9,
    ch_fx = 10,     // crashes, risers, hits
    ch_keys = 11,   // bells, strings, choir: counter-melodies
};

// The played order list, the restart position and every pattern.
void mg_compose(mg_song &song);

// The whole module, ready to write.
std::vector<uint8_t> mg_build_module();
