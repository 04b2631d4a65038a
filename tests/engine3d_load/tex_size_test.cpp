// Pictures whose headers claim more than their data can hold: both texture loaders refuse them
// on the header alone, before any buffer of the claimed size is asked for. These tests always
// run under AddressSanitizer, whose allocation hooks see every request.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine3d/mesh_file.h"
#include "engine3d/texture.h"
#include "picture/iff.h"
#include "tests/engine3d_load/load_fixture.h"

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void *, size_t),
                                                         void (*free_hook)(const volatile void *));

namespace {

using bytes = std::vector<uint8_t>;

// Requests seen while counting is on.
bool counting = false;
size_t requests = 0;
size_t largest = 0;

void count_malloc(const volatile void *, size_t size)
{
    if (!counting)
        return;
    requests++;
    largest = size > largest ? size : largest;
}

void count_free(const volatile void *) {}

class TexSize : public testing::Test {
protected:
    static void SetUpTestSuite() { __sanitizer_install_malloc_and_free_hooks(count_malloc, count_free); }
    void count()
    {
        requests = largest = 0;
        counting = true;
    }
    void stop() { counting = false; }
};

void put_be(bytes &b, uint32_t v, int n)
{
    for (int i = n - 1; i >= 0; i--)
        b.push_back((uint8_t)(v >> (8 * i)));
}

// A picture with a colour map and a body of the given bytes, and a header that says what the
// case wants.
bytes picture(const char *form, uint32_t w, uint32_t h, uint8_t planes, const bytes &body)
{
    bytes b = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    b.insert(b.end(), form, form + 4);
    b.insert(b.end(), {'B', 'M', 'H', 'D', 0, 0, 0, 20});
    put_be(b, w, 2);
    put_be(b, h, 2);
    put_be(b, 0, 4);
    b.insert(b.end(), {planes, 0, 1, 0, 0, 0, 1, 1});
    put_be(b, w, 2);
    put_be(b, h, 2);
    b.insert(b.end(), {'C', 'M', 'A', 'P', 0, 0, 3, 0});
    for (int i = 0; i < 768; i++)
        b.push_back((uint8_t)i);
    b.insert(b.end(), {'B', 'O', 'D', 'Y'});
    put_be(b, (uint32_t)body.size(), 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// ByteRun1 runs of 128 equal bytes: the most that two bytes of body can say.
bytes runs(size_t count)
{
    bytes body;
    for (size_t i = 0; i < count; i++)
        body.insert(body.end(), {0x81, 7});
    return body;
}

struct lying_case {
    const char *name;
    bytes file;
};

void PrintTo(const lying_case &c, std::ostream *os)
{
    *os << c.name;
}

// The 23 bytes that once asked for 2.6 GB: a form type and a header of 65,535 x 40,000 pixels
// in 8 planes, and nothing else.
bytes tiny_file()
{
    bytes b = {'I', 'L', 'B', 'M', 'B', 'M', 'H', 'D', 0, 0, 0, 20};
    put_be(b, 65535, 2);
    put_be(b, 40000, 2);
    b.insert(b.end(), {0, 0, 0, 0, 8, 0, 0});
    return b;
}

std::vector<lying_case> lying_cases()
{
    return {
        {"tiny_23_bytes", tiny_file()},
        {"pbm_65535_square_small_body", picture("PBM ", 65535, 65535, 8, runs(4))},
        {"pbm_1000_square_body_too_short", picture("PBM ", 1000, 1000, 8, runs(100))},
        {"ilbm_127_planes", picture("ILBM", 320, 200, 127, runs(50))},
        {"ilbm_no_planes_huge", picture("ILBM", 65535, 65535, 0, {})},
        {"pbm_over_the_limit", picture("PBM ", 4097, 4096, 8, runs(140000))},
    };
}

class TexSizeLies : public TexSize, public testing::WithParamInterface<lying_case> {};

TEST_P(TexSizeLies, RefusedWithNothingAllocated)
{
    const bytes &file = GetParam().file;
    uint8_t palette[768] = {};
    count();
    texture *tex = tex_from_iff(asset_ref{file.data(), (uint32_t)file.size()}, palette);
    stop();
    EXPECT_EQ(tex, nullptr);
    EXPECT_EQ(requests, 0u);

    std::string path = load_temp_path("lying.iff");
    load_write_file(path, file);
    count();
    tex = tex_from_iff_file(path.c_str(), palette);
    stop();
    EXPECT_EQ(tex, nullptr);
    // Only the file's own bytes and the stream's buffer.
    EXPECT_LE(largest, file.size() + 8192);
}

INSTANTIATE_TEST_SUITE_P(Headers, TexSizeLies, testing::ValuesIn(lying_cases()),
                         [](const testing::TestParamInfo<lying_case> &i) { return std::string(i.param.name); });

// The largest picture taken, 4,096 x 4,096 pixels in runs of 128, the most a body can pack:
// accepted from memory and from a file, sampled from its first 256 rows and columns.
TEST_F(TexSize, LargestPackedPictureIsAccepted)
{
    bytes file = picture("PBM ", 4096, 4096, 8, runs(4096 * 4096 / 128));
    uint8_t palette[768] = {};
    texture *tex = tex_from_iff(asset_ref{file.data(), (uint32_t)file.size()}, palette);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex[0], 7);
    EXPECT_EQ(tex[65535], 7);
    EXPECT_EQ(palette[767], 255);
    tex_free(tex);

    std::string path = load_temp_path("largest.iff");
    load_write_file(path, file);
    tex = tex_from_iff_file(path.c_str(), palette);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex[128 * 256 + 128], 7);
    tex_free(tex);
}

} // namespace
