// The table generator's core: the block-delta table that rebuilds one program from another.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct sm_table {
    std::vector<uint8_t> bytes; // the records, in output order
    size_t copies, literals;
};

// FNV-1a 64 over the bytes: the fingerprint of the input that a table fits.
uint64_t sm_checksum(const uint8_t *p, size_t n);

// Cuts nu into 1,024-byte blocks (the last as long as it is) and writes for each a copy record
// from the lowest offset of old that holds the same bytes, or a literal record.
sm_table sm_make_table(const std::vector<uint8_t> &old, const std::vector<uint8_t> &nu);
