// The table generator: its tables rebuild the new program from the old one through xgraft's
// walk, with copy records wherever the old program holds a block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "tests/xgraft/xt_bytes.h"
#include "tools/sagmake/sm_table.h"
#include "xgraft/xg_patch.h"

namespace {

using bytes = xt_bytes;

// Each byte is the top 8 bits of a seed stepped as seed × 1664525 + 1013904223, so the same seed
// always gives the same bytes and every case is reproducible.
bytes noise(size_t n, uint32_t seed)
{
    bytes b(n);
    for (uint8_t &x : b) {
        seed = seed * 1664525u + 1013904223u;
        x = (uint8_t)(seed >> 24);
    }
    return b;
}

// What xgraft writes from old with table t.
bytes replay(const sm_table &t, const bytes &old)
{
    // Copy records read from loadbuf, so old is placed there first. The walk is then bounded by
    // old.size(), not by whatever loadbuf held beyond it.
    std::copy(old.begin(), old.end(), loadbuf);
    int fd = memfd_create("sagmake-out", 0);
    EXPECT_EQ(xg_walk(t.bytes.data(), (int32_t)t.bytes.size(), (int32_t)old.size(), fd), 1);
    // The output's size is taken from the memfd's end, so nu must come back exactly, with no
    // trailing bytes.
    bytes out(lseek(fd, 0, SEEK_END));
    EXPECT_EQ(pread(fd, out.data(), out.size(), 0), (ssize_t)out.size());
    close(fd);
    return out;
}

struct gen_case {
    const char *name;
    bytes old, nu;
    size_t copies, literals;
};

void PrintTo(const gen_case &c, std::ostream *os)
{
    *os << c.name;
}

std::vector<gen_case> gen_cases()
{
    // The counts fit nu being cut into 1,024-byte blocks. For example, new_block_is_literal is
    // 5,048 bytes: block 0 is copied, the three blocks holding b's bytes are literals, and the
    // 952-byte tail (a[72..1024)) is found, giving 2 copies and 3 literals.
    bytes a = noise(5000, 1), b = noise(3000, 2), zeros(4096, 0);
    return {
        // Every whole block found at an offset that is no multiple of 1,024.
        {"shifted", a, bytes(a.begin() + 7, a.end()), 5, 0},
        {"tail_found", a, bytes(a.begin() + 100, a.begin() + 100 + 2048 + 300), 3, 0},
        {"new_block_is_literal", a, xt_cat({bytes(a.begin(), a.begin() + 1024), b, bytes(a.begin(), a.begin() + 1024)}), 2, 3},
        {"repeated_zero_blocks", xt_cat({b, zeros}), xt_cat({zeros, zeros}), 8, 0},
        {"old_shorter_than_a_block", bytes(a.begin(), a.begin() + 500), bytes(a.begin(), a.begin() + 1500), 0, 2},
        {"empty_new", a, {}, 0, 0},
        {"empty_old", {}, b, 0, 3},
    };
}

class SmMakeTable : public ::testing::TestWithParam<gen_case> {};

TEST_P(SmMakeTable, TableRebuildsTheNewProgram)
{
    const gen_case &c = GetParam();
    sm_table t = sm_make_table(c.old, c.nu);
    EXPECT_EQ(t.copies, c.copies);
    EXPECT_EQ(t.literals, c.literals);
    EXPECT_TRUE(replay(t, c.old) == c.nu);
}

INSTANTIATE_TEST_SUITE_P(Pairs, SmMakeTable, ::testing::ValuesIn(gen_cases()),
                         [](const auto &info) { return std::string(info.param.name); });

// The 4,096 zero bytes of new are found anywhere in old from offset 3,000 on. The table must still
// name 3,000, the first place.
TEST(SmMakeTableCopies, TakeTheLowestOffset)
{
    bytes b = noise(3000, 2), zeros(4096, 0);
    sm_table t = sm_make_table(xt_cat({b, zeros}), zeros);
    // Four copy records, each from offset 3,000, 1,024 bytes long.
    ASSERT_EQ(t.bytes.size(), 36u);
    for (size_t r = 0; r < 4; r++) {
        EXPECT_EQ(t.bytes[9 * r], 0x31);
        int32_t offset, length;
        std::memcpy(&offset, &t.bytes[9 * r + 1], 4);
        std::memcpy(&length, &t.bytes[9 * r + 5], 4);
        EXPECT_EQ(offset, 3000);
        EXPECT_EQ(length, 1024);
    }
}

TEST(SmChecksum, MatchesXgraft)
{
    // The generator and xgraft must agree on the checksum of the same bytes.
    bytes a = noise(777, 3);
    EXPECT_EQ(sm_checksum(a.data(), a.size()), xg_checksum(a.data(), (int32_t)a.size()));
}

} // namespace
