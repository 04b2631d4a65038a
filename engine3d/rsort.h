// Stable counting sorts of (key, index) pairs: byte passes and a 10-bit pass.
#pragma once
#include <cstdint>

struct rsort_pair {
    uint32_t key;
    uint32_t index;
};

constexpr int rsort_buckets = 1024;

// Bucket counters, counting words (two per pair): 256 used by the byte passes, all 1024 by
// rsort_low10.
extern uint32_t rsort_histogram[rsort_buckets];

rsort_pair *rsort_pairs(uint32_t n, const uint32_t *keys, rsort_pair *work, int32_t passes);
rsort_pair *rsort_byte_pass(int32_t n, int32_t pass, const rsort_pair *src, rsort_pair *dst);
rsort_pair *rsort_low10(int32_t n, const uint32_t *keys, rsort_pair *out);
