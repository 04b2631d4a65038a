// One fuzz input through the decoder as a file reader would use it: a size query, a decode
// into a buffer of exactly the body size, and the bit-plane conversion of an ILBM.
#include "fuzz/iff/iff_fuzz_one.h"

#include <vector>

#include "picture/iff.h"

// Larger pictures are skipped so that a run never waits on gigabyte buffers.
constexpr uint64_t iff_fuzz_max_bytes = 1u << 20;

void iff_fuzz_one(const uint8_t *data, size_t size)
{
    if (size > UINT32_MAX)
        return;
    asset_ref ref{data, (uint32_t)size};
    if (!iff_decode(ref, nullptr, nullptr))
        return;
    uint64_t body = iff_body_size();
    uint64_t pixels = (uint64_t)iff_width * (uint64_t)iff_height;
    if (body > iff_fuzz_max_bytes || pixels > iff_fuzz_max_bytes)
        return;
    std::vector<uint8_t> dest(body ? body : 1), palette(768);
    int32_t r = iff_decode(ref, dest.data(), palette.data());
    if (!r || iff_is_pbm || !body)
        return;
    std::vector<uint8_t> chunky(pixels ? pixels : 1);
    iff_planar_to_chunky(dest.data(), chunky.data());
}
