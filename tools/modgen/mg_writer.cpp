// Writes a song into the byte layout of a 31-instrument, 12-channel tracker module (big-endian).
#include "tools/modgen/mg_module.h"
#include "music/pt.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const uint16_t *mg_period_row(int finetune)
{
    if (finetune < -8 || finetune > 7) {
        std::fprintf(stderr, "modgen: no period table for finetune %d\n", finetune);
        std::exit(1);
    }
    // Rows 8 to 15 hold finetunes -8 to -1.
    return pt_period_table[finetune & 15];
}

static void mg_put16(std::vector<uint8_t> &out, size_t at, int v)
{
    out[at] = uint8_t(v >> 8);
    out[at + 1] = uint8_t(v);
}

static void mg_write_header(const mg_song &song, std::vector<uint8_t> &out)
{
    std::memcpy(out.data(), song.title.data(), std::min<size_t>(song.title.size(), 20));
    for (int k = 0; k < mg_slots; k++) {
        const mg_sample &s = song.sample[k];
        size_t at = 20 + size_t(k) * 30;
        std::memcpy(&out[at], s.name.data(), std::min<size_t>(s.name.size(), 22));
        mg_put16(out, at + 22, int(s.data.size() / 2));
        out[at + 24] = uint8_t(s.finetune & 15);
        out[at + 25] = uint8_t(s.volume);
        // A one-shot sample gets the customary one-word loop at 0, which no player loops.
        mg_put16(out, at + 26, s.loop_length ? s.loop_start / 2 : 0);
        mg_put16(out, at + 28, s.loop_length ? s.loop_length / 2 : (s.data.empty() ? 0 : 1));
    }
    out[950] = uint8_t(song.orders.size());
    out[951] = uint8_t(song.restart);
    for (size_t i = 0; i < song.orders.size(); i++)
        out[952 + i] = uint8_t(song.orders[i]);
    std::memcpy(&out[1080], "12CH", 4);
}

// A stored note: b0 = instrument high nibble | period high bits, b1 = period low byte,
// b2 = instrument low nibble | effect, b3 = parameter.
static void mg_write_cell(const mg_cell &c, uint8_t *b)
{
    int period = c.note == mg_no_note ? 0 : mg_period_row(0)[c.note];
    b[0] = uint8_t((c.ins & 0xF0) | (period >> 8));
    b[1] = uint8_t(period & 0xFF);
    b[2] = uint8_t(((c.ins & 0x0F) << 4) | (c.effect & 0x0F));
    b[3] = uint8_t(c.param);
}

std::vector<uint8_t> mg_write_module(const mg_song &song)
{
    size_t sample_bytes = 0;
    for (const mg_sample &s : song.sample)
        sample_bytes += s.data.size();
    std::vector<uint8_t> out(mg_header_bytes + song.patterns.size() * mg_pattern_bytes + sample_bytes, 0);
    mg_write_header(song, out);
    size_t at = mg_header_bytes;
    for (const mg_pattern &p : song.patterns)
        for (int r = 0; r < mg_rows; r++)
            for (int ch = 0; ch < mg_channels; ch++, at += 4)
                mg_write_cell(p.cell[r][ch], &out[at]);
    for (const mg_sample &s : song.sample) {
        std::copy(s.data.begin(), s.data.end(), out.begin() + long(at));
        at += s.data.size();
    }
    return out;
}
