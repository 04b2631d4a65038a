// Accumulator to device samples: signed 16-bit little-endian or unsigned 8-bit, clipped.
#include "sound/sd.h"

// 16-bit: the accumulator is already at 16-bit scale; clip and store low byte first.
static void sd_convert_s16(const int32_t *accumulator, void *out, int32_t count)
{
    uint8_t *bytes = static_cast<uint8_t *>(out);
    for (int32_t i = 0; i < count; i++) {
        int32_t a = accumulator[i];
        a = a < -32768 ? -32768 : a > 32767 ? 32767 : a;
        bytes[2 * i] = uint8_t(a);
        bytes[2 * i + 1] = uint8_t(a >> 8);
    }
}

// 8-bit: scale down by 2^9 (arithmetic shift), clip to a signed byte, bias to unsigned.
static void sd_convert_u8(const int32_t *accumulator, void *out, int32_t count)
{
    uint8_t *bytes = static_cast<uint8_t *>(out);
    for (int32_t i = 0; i < count; i++) {
        int32_t a = accumulator[i] >> 9;
        a = a < -128 ? -128 : a > 127 ? 127 : a;
        bytes[i] = uint8_t(a + 128);
    }
}

void sd_convert_s16_stereo(const int32_t *accumulator, void *out, int32_t n)
{
    sd_convert_s16(accumulator, out, 2 * n);
}

void sd_convert_s16_mono(const int32_t *accumulator, void *out, int32_t n)
{
    sd_convert_s16(accumulator, out, n);
}

void sd_convert_u8_stereo(const int32_t *accumulator, void *out, int32_t n)
{
    sd_convert_u8(accumulator, out, 2 * n);
}

void sd_convert_u8_mono(const int32_t *accumulator, void *out, int32_t n)
{
    sd_convert_u8(accumulator, out, n);
}
