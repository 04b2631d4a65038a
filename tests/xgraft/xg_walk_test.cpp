// The record walk of xgraft over small tables: records, bounds, failures, and the input load.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "tests/xgraft/xt_bytes.h"
#include "tests/xgraft/xt_proc.h"
#include "xgraft/xg_patch.h"

namespace {

using bytes = xt_bytes;

void put32(bytes &t, int64_t v)
{
    // The value is written as 4 bytes, low byte first. Negative values keep their two's-complement
    // bytes, so -2 becomes FE FF FF FF.
    for (int k = 0; k < 4; k++)
        t.push_back((uint8_t)((uint64_t)v >> (8 * k)));
}

bytes copy(int64_t offset, int64_t length)
{
    // A copy record is 9 bytes: op 0x31, offset, length.
    bytes t{0x31};
    put32(t, offset);
    put32(t, length);
    return t;
}

bytes literal(const std::string &s, uint8_t op = 0x30)
{
    // The op byte defaults to 0x30. The cases show that other ops such as 0x00 and 0x7F also write
    // literals.
    bytes t{op};
    put32(t, (int64_t)s.size());
    t.insert(t.end(), s.begin(), s.end());
    return t;
}

std::string fd_contents(int fd)
{
    std::string s(4096, 0);
    ssize_t n = pread(fd, s.data(), s.size(), 0);
    // A failed read gives an empty string, not a negative size.
    s.resize(n < 0 ? 0 : (size_t)n);
    return s;
}

struct walk_case {
    const char *name;
    bytes table;
    int32_t input_size; // bytes of loadbuf the walk may copy from
    // The expected return of xg_walk: 1 for a whole walk, 0 for a failure.
    int32_t ok;
    // On failure this holds the records written before the bad one, which stay in the output.
    std::string out;    // what was written, up to the failure
};

void PrintTo(const walk_case &c, std::ostream *os)
{
    *os << c.name;
}

// loadbuf holds "ABCDEFGHIJ" in every case.
std::vector<walk_case> walk_cases()
{
    bytes tail_op = literal("xy");
    // A lone 0x31 as the table's final byte has no room for its fields. The walk ends there and
    // still returns 1.
    tail_op.push_back(0x31);
    // An offset equal to the input size with length 0 is accepted, while offset 11 fails. offset +
    // length must not wrap: 5 + 0x7FFFFFFF fails. A copy is bounded by input_size, not by the 10
    // bytes loadbuf holds.
    return {
        {"copy_and_literal", xt_cat({copy(2, 3), literal("--"), copy(0, 10)}), 10, 1, "CDE--ABCDEFGHIJ"},
        {"copy_repeats_offset", xt_cat({copy(1, 2), copy(1, 2)}), 10, 1, "BCBC"},
        {"op_zero_is_literal", xt_cat({literal("zero", 0x00), literal("!", 0x7F)}), 10, 1, "zero!"},
        {"end_record_stops", xt_cat({literal("a"), bytes{0xFF}, literal("never")}), 10, 1, "a"},
        {"last_byte_starts_no_record", tail_op, 10, 1, "xy"},
        {"copy_to_last_input_byte", copy(7, 3), 10, 1, "HIJ"},
        {"empty_records", xt_cat({copy(10, 0), literal(""), literal("z")}), 10, 1, "z"},
        {"copy_past_input", xt_cat({literal("ok"), copy(7, 4)}), 10, 0, "ok"},
        {"copy_offset_past_input", copy(11, 0), 10, 0, ""},
        {"copy_reads_shorter_input", copy(0, 10), 9, 0, ""},
        {"copy_length_overflows", copy(5, 0x7FFFFFFF), 10, 0, ""},
        {"copy_negative_offset", copy(-1, 2), 10, 0, ""},
        {"copy_negative_length", copy(0, -2), 10, 0, ""},
        {"copy_fields_cut_off", xt_cat({literal("a"), bytes{0x31, 1, 0, 0, 0, 2, 0}}), 10, 0, "a"},
        {"literal_negative_length", xt_cat({literal("a"), bytes{0x30, 0xFE, 0xFF, 0xFF, 0xFF, 0}}), 10, 0, "a"},
        {"literal_past_table_end", bytes{0x30, 5, 0, 0, 0, 'a', 'b'}, 10, 0, ""},
        {"literal_length_cut_off", bytes{0x30, 5, 0}, 10, 0, ""},
    };
}

class XgWalk : public ::testing::TestWithParam<walk_case> {};

TEST_P(XgWalk, WritesRecordsInOrderAndStopsOnBadOnes)
{
    const walk_case &c = GetParam();
    std::memcpy(loadbuf, "ABCDEFGHIJ", 10);
    // Each case gets a fresh empty memfd, so fd_contents sees only this walk's output.
    int fd = memfd_create("xgraft-out", 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(xg_walk(c.table.data(), (int32_t)c.table.size(), c.input_size, fd), c.ok);
    EXPECT_EQ(fd_contents(fd), c.out);
    close(fd);
}

INSTANTIATE_TEST_SUITE_P(Tables, XgWalk, ::testing::ValuesIn(walk_cases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(XgWalkOutput, ShortWriteFails)
{
    bytes t = literal("lost");
    // Every write to /dev/full fails, so the walk must report the failed write with 0. The input
    // size is 0 because no copy record is used.
    int fd = open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(xg_walk(t.data(), (int32_t)t.size(), 0, fd), 0);
    close(fd);
}

class XgLoad : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, which TearDown removes.
    std::string dir = xt_tempdir();
    void TearDown() override { xt_rmdir(dir); }
};

TEST_F(XgLoad, ReadsAtMostTheBuffer)
{
    std::string big(xg_loadbuf_size + 100, 'v');
    // The marker sits on the last byte the buffer can hold. The load must reach it, and must
    // return the buffer size rather than the file size.
    big[xg_loadbuf_size - 1] = 'e';
    xt_write_file(dir + "/big", big);
    EXPECT_EQ(xg_load((dir + "/big").c_str()), xg_loadbuf_size);
    EXPECT_EQ(loadbuf[xg_loadbuf_size - 1], 'e');
}

TEST_F(XgLoad, MissingFileFails)
{
    EXPECT_EQ(xg_load((dir + "/none").c_str()), -1);
}

TEST(XgChecksum, DependsOnEveryByteAndItsPlace)
{
    // b swaps two bytes and c changes one, so the checksum must depend on order and value. The
    // third check shows that the length counts as well.
    const uint8_t a[] = {1, 2, 3, 4}, b[] = {1, 2, 4, 3}, c[] = {1, 2, 3, 5};
    EXPECT_NE(xg_checksum(a, 4), xg_checksum(b, 4));
    EXPECT_NE(xg_checksum(a, 4), xg_checksum(c, 4));
    EXPECT_NE(xg_checksum(a, 3), xg_checksum(a, 4));
}

} // namespace
