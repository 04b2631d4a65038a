// Builds the block-delta table: one rolling-hash pass over the old program finds every block of
// the new one that it holds.
#include "tools/sagmake/sm_table.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

constexpr size_t sm_block = 1024;
constexpr uint64_t sm_base = 0x100000001b3u; // polynomial hash modulo 2^64

uint64_t sm_hash(const uint8_t *p, size_t n)
{
    uint64_t h = 0;
    for (size_t i = 0; i < n; i++)
        h = h * sm_base + p[i];
    return h;
}

// Lowest offset of every whole block of nu in old, -1 where old lacks it: the hash of each
// 1,024-byte window of old, rolled one byte at a time, is looked up among the hashes of nu's
// blocks, and every hit is confirmed byte by byte.
std::vector<int64_t> sm_find_blocks(const std::vector<uint8_t> &old, const std::vector<uint8_t> &nu)
{
    size_t whole = nu.size() / sm_block;
    std::vector<int64_t> found(whole, -1);
    if (old.size() < sm_block)
        return found;
    std::unordered_multimap<uint64_t, size_t> wanted;
    for (size_t b = 0; b < whole; b++)
        wanted.emplace(sm_hash(&nu[b * sm_block], sm_block), b);
    uint64_t top = 1; // sm_base to the power 1,023: the weight of the byte leaving the window
    for (size_t i = 1; i < sm_block; i++)
        top *= sm_base;
    uint64_t h = sm_hash(old.data(), sm_block);
    for (size_t off = 0;; off++) {
        auto [lo, hi] = wanted.equal_range(h);
        for (auto it = lo; it != hi; ++it)
            if (found[it->second] < 0 && !std::memcmp(&old[off], &nu[it->second * sm_block], sm_block))
                found[it->second] = (int64_t)off;
        if (off + sm_block >= old.size())
            break;
        h = (h - old[off] * top) * sm_base + old[off + sm_block];
    }
    return found;
}

// Lowest offset of the n bytes at p in old, -1 when old lacks them.
int64_t sm_find_tail(const std::vector<uint8_t> &old, const uint8_t *p, size_t n)
{
    auto at = std::search(old.begin(), old.end(), p, p + n);
    return at == old.end() ? -1 : at - old.begin();
}

void sm_put32(std::vector<uint8_t> &t, size_t v)
{
    for (int k = 0; k < 4; k++)
        t.push_back((uint8_t)(v >> (8 * k)));
}

} // namespace

uint64_t sm_checksum(const uint8_t *p, size_t n)
{
    uint64_t h = 0xcbf29ce484222325u;
    for (size_t i = 0; i < n; i++)
        h = (h ^ p[i]) * 0x100000001b3u;
    return h;
}

sm_table sm_make_table(const std::vector<uint8_t> &old, const std::vector<uint8_t> &nu)
{
    std::vector<int64_t> found = sm_find_blocks(old, nu);
    sm_table t{{}, 0, 0};
    for (size_t at = 0; at < nu.size(); at += sm_block) {
        size_t len = std::min(sm_block, nu.size() - at);
        int64_t src = len == sm_block ? found[at / sm_block] : sm_find_tail(old, &nu[at], len);
        if (src >= 0) {
            t.bytes.push_back(0x31);
            sm_put32(t.bytes, (size_t)src);
            sm_put32(t.bytes, len);
            t.copies++;
        } else {
            t.bytes.push_back(0x30);
            sm_put32(t.bytes, len);
            t.bytes.insert(t.bytes.end(), nu.begin() + (long)at, nu.begin() + (long)(at + len));
            t.literals++;
        }
    }
    return t;
}
