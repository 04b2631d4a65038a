// Test helpers: reads the generated module back and models the player's row clock and sync tests.
#include "tests/modgen/mg_test_module.h"
#include "tools/modgen/mg_score.h"

#include <algorithm>

// The module is built on the first call only, held in a function-local static, and the same vector
// is returned to every later caller.
const std::vector<uint8_t> &mgt_module()
{
    static const std::vector<uint8_t> module = mg_build_module();
    return module;
}

// Reads a big-endian 16-bit value from bytes at and at + 1.
static int mgt_word(const std::vector<uint8_t> &m, size_t at)
{
    return m[at] << 8 | m[at + 1];
}

int mgt_song_length(const std::vector<uint8_t> &m) { return m[950]; }
int mgt_restart(const std::vector<uint8_t> &m) { return m[951]; }
// The order table starts at byte 952, and i runs over 0..127.
int mgt_order(const std::vector<uint8_t> &m, int i) { return m[952 + size_t(i)]; }

int mgt_pattern_count(const std::vector<uint8_t> &m)
{
    // The count is the highest pattern named in all 128 order slots plus one, unplayed slots
    // included. Orders up to 23 give 24.
    int top = 0;
    for (int i = 0; i < 128; i++)
        top = std::max(top, mgt_order(m, i));
    return top + 1;
}

mgt_instrument mgt_ins(const std::vector<uint8_t> &m, int n)
{
    // Sample data follows the header and every pattern. The stored lengths of the instruments
    // before n, doubled to bytes, are skipped. For n = 3 that is 1084 + 24 x 3072 + len1 + len2.
    size_t data = mgt_header + size_t(mgt_pattern_count(m)) * mgt_pattern_bytes;
    for (int k = 1; k < n; k++)
        data += size_t(mgt_word(m, 20 + size_t(k - 1) * 30 + 22)) * 2;
    // Instrument headers are 30 bytes each from byte 20. The words at +22, +26 and +28 are halved
    // byte counts, and +24 and +25 are single bytes.
    size_t at = 20 + size_t(n - 1) * 30;
    return {mgt_word(m, at + 22) * 2, m[at + 24], m[at + 25], mgt_word(m, at + 26) * 2, mgt_word(m, at + 28) * 2,
            reinterpret_cast<const int8_t *>(m.data() + data)};
}

mgt_cell mgt_cell_at(const std::vector<uint8_t> &m, int pattern, int row, int ch)
{
    const uint8_t *b = &m[mgt_header + size_t(pattern) * mgt_pattern_bytes + size_t(row * mgt_channels + ch) * 4];
    // The period's 12 bits come from byte 0's low nibble and byte 1. The instrument joins byte 0's
    // high nibble with byte 2's high nibble.
    return {(b[0] & 0x0F) << 8 | b[1], (b[0] & 0xF0) | b[2] >> 4, b[2] & 0x0F, b[3]};
}

const int mgt_part_limit[mgt_part_count] = {99, 199, 499, 531, 599, 631, 799, 899, 931, 1031, 1199,
                                            1231, 1399, 1431, 1499, 1531, 1699, 1731, 1899, 1931, 2459};
const char mgt_part_name[mgt_part_count] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K',
                                            'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U'};

std::vector<mgt_tick> mgt_play(const std::vector<uint8_t> &m, int ticks)
{
    // The player's state after its reset: the first tick starts row 0 of order 0.
    int speed = 6, row_tick = 5, row = 63, order = -1, break_row = 0;
    // A channel's instrument stays 0 until a cell names one, and it is kept across rows.
    int current[mgt_channels] = {};
    int length = mgt_song_length(m), restart = mgt_restart(m);
    std::vector<mgt_tick> out;
    for (int t = 0; t < ticks; t++) {
        // Speed 0 stops row_tick from advancing, so it stays 0 and the row start below repeats on
        // every tick. From reset, the first tick takes row_tick 5 to 6, then 0. Row 64 then wraps
        // to row 0 of order 0.
        if (speed != 0 && ++row_tick >= speed) {
            row_tick = 0;
            if (++row > 63) {
                row = break_row;
                break_row = 0;
                // Passing the song length wraps to the restart order rather than to 0.
                if (++order >= length)
                    order = restart;
            }
        }
        if (row_tick == 0) {
            // this_row is kept because a break rewrites row while later channels still need to
            // read the same row.
            int pattern = mgt_order(m, order), this_row = row;
            for (int ch = 0; ch < mgt_channels; ch++) {
                mgt_cell c = mgt_cell_at(m, pattern, this_row, ch);
                if (c.ins)
                    current[ch] = c.ins;
                // Parameters of 32 and above set the tempo, which this row clock ignores.
                if (c.effect == 0xF && c.param < 32)
                    speed = c.param;
                if (c.effect == 0xD) {
                    row = 63;
                    // The break parameter is decimal in two nibbles, so 0x16 would give row 16.
                    break_row = (c.param >> 4) * 10 + (c.param & 15);
                }
            }
        }
        // A break row reports row 63, so order 18, row 31 reads 1863.
        mgt_tick k = {order * 100 + row, row_tick, false, false};
        // Syncs are checked only on row tick 1, so a frozen song at speed 0 fires none.
        for (int ch = 0; ch < mgt_channels && row_tick == 1; ch++) {
            k.fire |= current[ch] == 4 && row % 4 == 0;
            k.beat |= (current[ch] == 3 && row % 8 == 0) || (current[ch] == 5 && row % 2 == 0);
        }
        out.push_back(k);
    }
    return out;
}
