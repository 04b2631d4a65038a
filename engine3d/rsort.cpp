// Radix sort of face keys: stable counting passes over key bytes or the low 10 bits.
#include "engine3d/rsort.h"

#include <algorithm>
#include <cstring>

uint32_t rsort_histogram[rsort_buckets];

// Counters run in words, two per pair, as inclusive running sums: a pair of bucket b goes
// to the word just below counter[b], walking the source backward to keep equal keys in order.
static void rsort_running_sums(int buckets)
{
    for (int b = 1; b < buckets; b++)
        rsort_histogram[b] += rsort_histogram[b - 1];
}

rsort_pair *rsort_byte_pass(int32_t n, int32_t pass, const rsort_pair *src, rsort_pair *dst)
{
    int shift = 8 * pass;
    std::fill(rsort_histogram, rsort_histogram + 256, 0u);
    for (int32_t i = 0; i < n; i++)
        rsort_histogram[(src[i].key >> shift) & 255] += 2;
    rsort_running_sums(256);
    for (int32_t i = n - 1; i >= 0; i--) {
        uint32_t b = (src[i].key >> shift) & 255;
        rsort_histogram[b] -= 2;
        dst[rsort_histogram[b] / 2] = src[i];
    }
    return dst;
}

rsort_pair *rsort_low10(int32_t n, const uint32_t *keys, rsort_pair *out)
{
    std::memset(rsort_histogram, 0, sizeof rsort_histogram);
    for (int32_t i = 0; i < n; i++)
        rsort_histogram[keys[i] & 1023] += 2;
    rsort_running_sums(rsort_buckets);
    for (int32_t i = n - 1; i >= 0; i--) {
        uint32_t b = keys[i] & 1023;
        rsort_histogram[b] -= 2;
        out[rsort_histogram[b] / 2] = {keys[i], (uint32_t)i};
    }
    return out;
}

// work holds two halves of n pairs; the passes alternate between them, starting from the
// first, so the result lies in the second half after 1 or 3 passes and in the first after
// 2 or 4. Keys are ordered by their low 8 x passes bits.
rsort_pair *rsort_pairs(uint32_t n, const uint32_t *keys, rsort_pair *work, int32_t passes)
{
    for (uint32_t i = 0; i < n; i++)
        work[i] = {keys[i], i};
    if (passes < 1 || passes > 4)
        return nullptr;
    rsort_pair *src = work, *dst = work + n;
    for (int32_t p = 0; p < passes; p++) {
        rsort_byte_pass((int32_t)n, p, src, dst);
        rsort_pair *t = src;
        src = dst;
        dst = t;
    }
    return src;
}
