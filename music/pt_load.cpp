// Module loader: reads a 31-instrument tracker module in place and hands its samples over.
#include <cstring>

#include "music/pt.h"
#include "sound/sd.h"

const char pt_text_unknown_type[] = "pt_takemod error: unknown module type!";
const char pt_text_too_short[] = "pt_takemod error: module too short!";

uint8_t *pt_module_bytes = nullptr;
uint32_t pt_read_cursor = 0;
uint16_t pt_sample_length[pt_instruments];
uint8_t pt_sample_finetune[pt_instruments];
uint16_t pt_sample_volume[pt_instruments];
uint16_t pt_sample_loop_start[pt_instruments];
uint16_t pt_sample_loop_length[pt_instruments];
uint8_t pt_song_length = 0;
int32_t pt_restart = 0;
uint8_t pt_orders[pt_order_slots];
char pt_signature[5];
uint16_t pt_channel_count = 0;
uint8_t pt_highest_pattern = 0;
pt_note *pt_patterns[256];
const char *pt_error_text = "";

uint16_t pt_read_word()
{
    const uint8_t *p = pt_module_bytes + pt_read_cursor;
    pt_read_cursor += 2;
    return (uint16_t)(p[0] << 8 | p[1]);
}

uint8_t pt_read_byte()
{
    return pt_module_bytes[pt_read_cursor++];
}

void pt_skip(uint32_t n)
{
    pt_read_cursor += n;
}

// The first row-0 index whose period is at or below the stored one: a period between two
// notes becomes the higher note; 0 and periods below the table become pt_no_note.
static uint8_t pt_note_index(uint32_t period)
{
    for (int i = 0; i < pt_no_note; i++)
        if (pt_period_table[0][i] <= period)
            return (uint8_t)i;
    return pt_no_note;
}

void pt_convert_pattern(uint8_t *pattern)
{
    uint32_t notes = (uint32_t)pt_channel_count * pt_rows;
    for (uint32_t i = 0; i < notes; i++) {
        uint8_t *b = pattern + 4 * i;
        uint32_t period = (uint32_t)(b[0] & 0x0F) << 8 | b[1];
        uint8_t instrument = (uint8_t)((b[0] & 0xF0) | (b[2] >> 4));
        uint8_t effect = b[2] & 0x0F;
        b[0] = instrument;
        b[1] = pt_note_index(period);
        b[2] = effect;
    }
}

static void pt_read_instruments()
{
    for (int i = 1; i < pt_instruments; i++) {
        pt_skip(22);
        pt_sample_length[i] = (uint16_t)(2 * pt_read_word());
        pt_sample_finetune[i] = pt_read_byte() & 15;
        uint8_t volume = pt_read_byte();
        pt_sample_volume[i] = volume > 64 ? 64 : volume;
        pt_sample_loop_start[i] = (uint16_t)(2 * pt_read_word());
        pt_sample_loop_length[i] = (uint16_t)(2 * pt_read_word());
    }
}

static uint16_t pt_find_channels()
{
    int i = 0;
    while (std::memcmp(pt_signatures[i], "STOP", 4) != 0 &&
           std::memcmp(pt_signatures[i], pt_signature, 4) != 0)
        i++;
    return pt_signature_channels[i];
}

// Samples follow the patterns in instrument order. A sample or loop that runs past the end of
// the module is cut at the end, and a loop cut to nothing plays once, so the mixer never
// reads past the module's last byte.
static void pt_hand_over_samples(uint32_t size)
{
    for (int i = 1; i < pt_instruments; i++) {
        uint32_t length = pt_sample_length[i];
        if (length == 0)
            continue;
        uint32_t left = size - pt_read_cursor;
        uint32_t loop_start = pt_sample_loop_start[i];
        uint32_t loop_end = loop_start + pt_sample_loop_length[i];
        int32_t looped = pt_sample_loop_length[i] > 2;
        if (length > left)
            length = left;
        if (loop_end > left)
            loop_end = left;
        if (loop_end <= loop_start)
            looped = 0;
        sd_ops.set_sample(i, (const int8_t *)(pt_module_bytes + pt_read_cursor), length, loop_start,
                          loop_end, looped);
        pt_skip(length);
    }
}

int32_t pt_takemod(uint8_t *module, uint32_t size)
{
    pt_module_bytes = module;
    pt_channel_count = 0;
    if (size < pt_header_size) {
        pt_error_text = pt_text_too_short;
        return 0;
    }
    pt_read_cursor = 20;
    pt_read_instruments();
    // The order list has 128 entries: a longer song would play entries past its end.
    uint8_t song_length = pt_read_byte();
    pt_song_length = song_length > pt_order_slots ? pt_order_slots : song_length;
    pt_restart = pt_read_byte();
    if (pt_restart > 126)
        pt_restart = 0;
    for (int i = 0; i < pt_order_slots; i++)
        pt_orders[i] = pt_read_byte();
    for (int i = 0; i < 4; i++)
        pt_signature[i] = (char)pt_read_byte();
    pt_signature[4] = 0;

    uint16_t channels = pt_find_channels();
    if (channels == 0) {
        pt_error_text = pt_text_unknown_type;
        return 0;
    }

    // Every entry counts, also those past the song length.
    pt_highest_pattern = 0;
    for (int i = 0; i < pt_order_slots; i++)
        if (pt_orders[i] > pt_highest_pattern)
            pt_highest_pattern = pt_orders[i];
    uint32_t pattern_size = channels * pt_rows * 4u;
    if ((uint64_t)pt_header_size + (uint64_t)(pt_highest_pattern + 1) * pattern_size > size) {
        pt_error_text = pt_text_too_short;
        return 0;
    }
    pt_channel_count = channels;
    for (int p = 0; p <= pt_highest_pattern; p++) {
        pt_patterns[p] = (pt_note *)(pt_module_bytes + pt_read_cursor);
        pt_convert_pattern(pt_module_bytes + pt_read_cursor);
        pt_skip(pattern_size);
    }

    pt_hand_over_samples(size);
    sd_ops.set_channel_count(pt_channel_count);
    return 1;
}
