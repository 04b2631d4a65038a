// Puts the instruments and the composition together into the module bytes.
#include "tools/modgen/mg_instruments.h"
#include "tools/modgen/mg_score.h"

// The show expects exactly this much sample data.
constexpr int mg_sample_total = 957186;

std::vector<uint8_t> mg_build_module()
{
    mg_song song;
    song.title = "velkor 5 - brakk";
    mg_build_instruments(song, mg_sample_total);
    mg_compose(song);
    return mg_write_module(song);
}
