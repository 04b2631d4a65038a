// Builds small tracker modules and records what the player asks of the sound system.
#include "tests/music/test_module.h"

#include <cstring>

#include "music/music.h"
#include "music/pt.h"
#include "sound/sd.h"

test_module tm_new(int channels, const char *signature, int pattern_count)
{
    test_module m;
    m.channels = channels;
    // The header is a zeroed 1,084-byte block with the title at offset 0 and the four-byte
    // signature at 1080. Each pattern is 64 rows × channels × 4 bytes, which is 256 × channels
    // bytes. The sample list has 32 slots so that instruments 1..31 index it directly.
    m.header.assign(1084, 0);
    std::memcpy(&m.header[0], "test module", 11);
    // Exactly four bytes are copied, so `signature` must have at least four readable bytes.
    std::memcpy(&m.header[1080], signature, 4);
    // A song length of 1 lets a module built only with tm_new play order 0.
    m.header[950] = 1;
    m.patterns.assign((size_t)pattern_count * 256 * channels, 0);
    m.samples.resize(32);
    return m;
}

// The order list is written from byte 952, so at most 128 entries fit before the signature at
// 1080.
void tm_song(test_module &m, int length, int restart, const std::vector<int> &orders)
{
    m.header[950] = (uint8_t)length;
    m.header[951] = (uint8_t)restart;
    for (size_t i = 0; i < orders.size(); i++)
        m.header[952 + i] = (uint8_t)orders[i];
}

static uint8_t *tm_cell(test_module &m, int pattern, int row, int channel)
{
    // The offset is (pattern × 64 + row) × channels × 4 + channel × 4. For example, with 4
    // channels, pattern 1, row 2, channel 3 gives 66 × 16 + 12 = 1068.
    return &m.patterns[((size_t)pattern * 64 + row) * m.channels * 4 + channel * 4];
}

void tm_note(test_module &m, int pattern, int row, int channel, int period, int instrument,
             int effect, int param)
{
    uint8_t *b = tm_cell(m, pattern, row, channel);
    // The instrument is split across two bytes: its high nibble goes in byte 0 beside the period's
    // top four bits, and its low nibble goes in byte 2 beside the effect. For example, period 428
    // (0x1AC) with instrument 1 gives b0 = 0x01, b1 = 0xAC and b2 = 0x10 | effect.
    b[0] = (uint8_t)((instrument & 0xF0) | ((period >> 8) & 0x0F));
    b[1] = (uint8_t)(period & 0xFF);
    b[2] = (uint8_t)(((instrument & 0x0F) << 4) | (effect & 0x0F));
    b[3] = (uint8_t)param;
}

void tm_effect(test_module &m, int pattern, int row, int channel, int effect, int param)
{
    uint8_t *b = tm_cell(m, pattern, row, channel);
    // This keeps the instrument's low nibble in the upper half of b[2], so the cell's note and
    // instrument survive. Only the effect and its parameter change.
    b[2] = (uint8_t)((b[2] & 0xF0) | (effect & 0x0F));
    b[3] = (uint8_t)param;
}

void tm_instrument(test_module &m, int index, int length_words, int finetune, int volume,
                   int loop_start_words, int loop_length_words)
{
    // The 30-byte sample headers start at offset 20, so instrument 1 starts at byte 20. Bytes
    // 22..29 hold big-endian length, finetune, volume, loop start and loop length.
    uint8_t *h = &m.header[20 + (index - 1) * 30];
    h[22] = (uint8_t)(length_words >> 8);
    h[23] = (uint8_t)length_words;
    h[24] = (uint8_t)finetune;
    h[25] = (uint8_t)volume;
    h[26] = (uint8_t)(loop_start_words >> 8);
    h[27] = (uint8_t)loop_start_words;
    h[28] = (uint8_t)(loop_length_words >> 8);
    h[29] = (uint8_t)loop_length_words;
    // `index` must be 1..31 to address a header slot and a sample slot.
    std::vector<uint8_t> &data = m.samples[index];
    data.assign((size_t)length_words * 2, 0);
    // Starting at 1 leaves byte 0 at zero. Each later byte is index × 4 + i cut to 8 bits; for
    // instrument 1 that gives 0, 5, 6, 7 and so on.
    for (size_t i = 1; i < data.size(); i++)
        data[i] = (uint8_t)(index * 4 + i);
}

std::vector<uint8_t> tm_bytes(const test_module &m)
{
    // The output is header, then all patterns, then samples 1..31 in index order. Empty slots add
    // nothing.
    std::vector<uint8_t> out = m.header;
    out.insert(out.end(), m.patterns.begin(), m.patterns.end());
    for (int i = 1; i < 32; i++)
        out.insert(out.end(), m.samples[i].begin(), m.samples[i].end());
    return out;
}

int tm_period(int index)
{
    return pt_period_table[0][index];
}

std::vector<rec_call> rec_calls;
std::vector<rec_sample> rec_samples;
// The value -1 means the player has not yet set it.
int32_t rec_channel_count = -1;
int32_t rec_master_volume = -1;
// This is the channel named by the last select call, and it tags every recorded operation.
static int32_t rec_channel = 0;

static int32_t rec_set_sample(int32_t index, const int8_t *data, uint32_t length,
                              uint32_t loop_start, uint32_t loop_end, int32_t looped)
{
    rec_samples.push_back({index, data, length, loop_start, loop_end, looped});
    return 1;
}
static void rec_nop() {}
static void rec_select_channel(int32_t c) { rec_channel = c; }
static void rec_set_period(int32_t v) { rec_calls.push_back({'P', rec_channel, v}); }
static void rec_set_offset(uint32_t v) { rec_calls.push_back({'O', rec_channel, v}); }
static void rec_set_volume(int32_t v) { rec_calls.push_back({'V', rec_channel, v}); }
static void rec_set_panning(int32_t v) { rec_calls.push_back({'N', rec_channel, v}); }
static void rec_play_sample(int32_t v) { rec_calls.push_back({'S', rec_channel, v}); }
static void rec_set_channel_count(int32_t n) { rec_channel_count = n; }
static void rec_set_master_volume(int32_t v) { rec_master_volume = v; }

void rec_install()
{
    // The aggregate fills sd_ops by position, so this order must match its member order. Slots
    // given rec_nop are not recorded.
    sd_ops = {rec_set_sample, rec_nop,           rec_nop,         rec_set_period,
              rec_set_channel_count, rec_nop,    rec_set_offset,  rec_select_channel,
              rec_set_panning, rec_nop,          rec_play_sample, rec_nop,
              rec_set_master_volume, rec_set_volume};
    rec_calls.clear();
    rec_samples.clear();
    rec_channel_count = -1;
}

// This filters rec_calls and keeps the order in which the player sent the calls.
std::vector<int64_t> rec_values(char op, int32_t channel)
{
    std::vector<int64_t> out;
    for (const rec_call &c : rec_calls)
        if (c.op == op && c.channel == channel)
            out.push_back(c.value);
    return out;
}

int32_t rec_load(std::vector<uint8_t> &bytes)
{
    // Installing first clears the records, so calls made during loading are recorded too.
    rec_install();
    // The asset wraps the vector's own buffer, not a copy.
    return music_load(asset_mut{bytes.data(), (uint32_t)bytes.size()});
}

void rec_ticks(int n)
{
    // This calls pt_tick directly rather than going through music_timer_tick.
    for (int i = 0; i < n; i++)
        pt_tick();
}
