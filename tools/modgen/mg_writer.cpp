// Writes a song into the byte layout of a 31-instrument, 12-channel tracker module (big-endian).
#include "tools/modgen/mg_module.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const uint16_t mg_period_row0[85] = {
    3424, 3232, 3048, 2880, 2712, 2560, 2416, 2280, 2152, 2032, 1920, 1812,
    1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 906,
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
    107, 101, 95, 90, 85, 80, 75, 71, 67, 63, 60, 56,
    53, 50, 47, 45, 42, 40, 37, 35, 33, 31, 30, 28, 28};

const uint16_t mg_period_row13[85] = {
    3500, 3303, 3118, 2943, 2777, 2622, 2474, 2335, 2204, 2081, 1964, 1854,
    1750, 1651, 1559, 1471, 1388, 1311, 1237, 1167, 1102, 1040, 982, 927,
    875, 826, 779, 736, 694, 655, 619, 584, 551, 520, 491, 463,
    437, 413, 390, 368, 347, 328, 309, 292, 276, 260, 245, 232,
    219, 206, 195, 184, 174, 164, 155, 146, 138, 130, 123, 116,
    109, 103, 97, 92, 87, 82, 77, 73, 69, 65, 61, 58,
    55, 51, 48, 46, 43, 41, 38, 36, 34, 32, 30, 29, 29};

const uint16_t *mg_period_row(int finetune)
{
    if (finetune == 0)
        return mg_period_row0;
    if (finetune == -3)
        return mg_period_row13;
    std::fprintf(stderr, "modgen: no period table for finetune %d\n", finetune);
    std::exit(1);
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
    int period = c.note == mg_no_note ? 0 : mg_period_row0[c.note];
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
