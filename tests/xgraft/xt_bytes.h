// Byte strings for the table tests.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

using xt_bytes = std::vector<uint8_t>;

// The parts one after the other.
inline xt_bytes xt_cat(std::initializer_list<xt_bytes> parts)
{
    xt_bytes t;
    for (const xt_bytes &p : parts)
        t.insert(t.end(), p.begin(), p.end());
    return t;
}
