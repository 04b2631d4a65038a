// Decoder tests: form-type search, status texts and state, ByteRun1, truncated data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "iff_fixture.h"
#include "picture/iff.h"

namespace {

// Destination and palette are filled with this byte, so any byte still holding it was not written
// by the decoder.
constexpr uint8_t untouched = 0xEE;

struct decode_run {
    int32_t result;
    bytes dest;
    bytes palette;
};

// Decodes from a heap copy of exactly the data's size, so an over-read shows under sanitizers.
decode_run decode(const bytes &data, size_t dest_size = 4096)
{
    // At least one byte is allocated, but the asset's size stays zero for empty input.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[data.size() ? data.size() : 1]);
    if (!data.empty())
        std::memcpy(copy.get(), data.data(), data.size());
    // The palette holds 768 bytes, which is 256 RGB triples.
    decode_run r{0, bytes(dest_size, untouched), bytes(768, untouched)};
    r.result = iff_decode(asset_ref{copy.get(), (uint32_t)data.size()}, r.dest.data(), r.palette.data());
    return r;
}

void set_state(int32_t v)
{
    // All four fields get one sentinel, so a test can see which fields the decoder overwrote.
    iff_width = iff_height = iff_planes = iff_is_pbm = v;
}

// A 4×3 PBM body is 12 bytes, one per pixel. Byte 12 staying untouched shows no overrun, and -1 is
// the success result.
TEST(IffDecode, PbmDecodesExactlyTheBodySizeAndTheFullPalette)
{
    bytes raw(4 * 3);
    for (size_t i = 0; i < raw.size(); i++)
        raw[i] = (uint8_t)(i * 7);
    decode_run r = decode(pf::picture("PBM ", 4, 3, 8, pf::literal(raw)));
    EXPECT_EQ(r.result, -1);
    EXPECT_STREQ(iff_message, "Picture loaded ok.");
    EXPECT_EQ(bytes(r.dest.begin(), r.dest.begin() + 12), raw);
    EXPECT_EQ(r.dest[12], untouched);
    EXPECT_EQ(r.palette, pf::cmap());
    EXPECT_EQ(iff_width, 4);
    EXPECT_EQ(iff_height, 3);
    EXPECT_EQ(iff_planes, 8);
    EXPECT_EQ(iff_is_pbm, 1);
}

TEST(IffDecode, FormTypeWindowAndPrecedence)
{
    struct form_case {
        const char *name;
        int ilbm_at; // -1: absent
        int pbm_at;
        int32_t result;
        int32_t is_pbm;
    };
    // The form type is looked for at offsets up to 17. ILBM takes precedence when both tags are
    // inside that window. ILBM at 20 is ignored, so the PBM at 8 decides the type.
    const form_case cases[] = {
        {"pbm at 8", -1, 8, -1, 1},
        {"ilbm at 20 lies outside", 20, 8, -1, 1},
        {"both inside: ilbm wins", 12, 8, -1, 0},
        {"ilbm at 17 is the last offset", 17, 8, -1, 0},
        {"pbm at 17 still counts", -1, 17, -1, 1},
        {"pbm at 18 is outside", -1, 18, 0, -1},
        {"neither", -1, -1, 0, -1},
    };
    for (const form_case &c : cases) {
        SCOPED_TRACE(c.name);
        bytes d(40, 'x');
        if (c.pbm_at >= 0)
            std::memcpy(&d[c.pbm_at], "PBM ", 4);
        if (c.ilbm_at >= 0)
            std::memcpy(&d[c.ilbm_at], "ILBM", 4);
        pf::chunk(d, "BMHD", pf::bmhd(16, 1, 1));
        pf::chunk(d, "CMAP", pf::cmap());
        pf::chunk(d, "BODY", pf::literal(bytes(16, 1)));
        // With -1 set beforehand, a refused picture shows that iff_is_pbm was left as it was.
        set_state(-1);
        decode_run r = decode(d);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(iff_is_pbm, c.is_pbm);
        if (c.result == 0) {
            EXPECT_STREQ(iff_message, "Invalid picture.");
        }
    }
}

// Each failure's text, result, and which of state, palette and destination it has touched.
TEST(IffDecode, StatusTextsAndWhatEachFailureLeaves)
{
    const bytes good = pf::picture("PBM ", 4, 2, 8, pf::literal(bytes(8, 3)));
    // This overwrites the first byte of the tag's first occurrence with 'z', so the chunk is no
    // longer found.
    auto without = [&](const char *tag) {
        bytes d = good;
        auto at = std::search(d.begin(), d.end(), tag, tag + 4);
        (*at) = 'z';
        return d;
    };
    // The last three bytes are dropped, which cuts the body short.
    const bytes short_body(good.begin(), good.end() - 3);
    struct status_case {
        const char *name;
        bytes data;
        int32_t result;
        const char *text;
        bool state_set, palette_set, dest_set;
    };
    // The cases follow the decode order. State is set once BMHD is read, the palette once CMAP is
    // read, and the destination once BODY is reached. A body that ends early has already written
    // part of the destination.
    const status_case cases[] = {
        {"invalid", without("PBM "), 0, "Invalid picture.", false, false, false},
        {"no header", without("BMHD"), 0, "BMHD not found.", false, false, false},
        {"no colour map", without("CMAP"), 0, "CMAP not found.", true, false, false},
        {"no body", without("BODY"), 0, "BODY not found.", true, true, false},
        {"body ends early", short_body, 0, "Picture data ends early.", true, true, true},
        {"ok", good, -1, "Picture loaded ok.", true, true, true},
    };
    for (const status_case &c : cases) {
        SCOPED_TRACE(c.name);
        set_state(-7);
        decode_run r = decode(c.data);
        EXPECT_EQ(r.result, c.result);
        EXPECT_STREQ(iff_message, c.text);
        EXPECT_EQ(iff_width, c.state_set ? 4 : -7);
        EXPECT_EQ(iff_height, c.state_set ? 2 : -7);
        EXPECT_EQ(r.palette[0] != untouched, c.palette_set);
        EXPECT_EQ(r.dest[0] != untouched, c.dest_set);
    }
}

TEST(IffDecode, SizeQueryReadsOnlyTheHeader)
{
    // With an empty body and a null destination, the call is a size query. It returns -1 after
    // reading the header and leaves the palette unchanged.
    bytes d = pf::picture("ILBM", 320, 256, 5, bytes{});
    set_state(0);
    bytes palette(768, untouched);
    EXPECT_EQ(iff_decode(asset_ref{d.data(), (uint32_t)d.size()}, nullptr, palette.data()), -1);
    EXPECT_STREQ(iff_message, "Destination is NULL.");
    EXPECT_EQ(palette, bytes(768, untouched));
    EXPECT_EQ(iff_width, 320);
    EXPECT_EQ(iff_height, 256);
    EXPECT_EQ(iff_planes, 5);
    EXPECT_EQ(iff_is_pbm, 0);
    // ILBM body size is width/8 bytes per plane row × planes × rows. Here that is 320/8 = 40 bytes
    // × 5 planes × 256 rows = 51,200.
    EXPECT_EQ(iff_body_size(), 40u * 5 * 256);
}

TEST(IffDecode, BodySizeHasNoOverflowAndNothingBelowOne)
{
    struct size_case {
        int32_t w, h, planes, pbm;
        uint64_t size;
    };
    // Row bytes are width/8 rounded down, so width 7 gives 0 and width 20 gives 2. A factor of
    // zero or below gives size 0. The 65535² PBM case needs more than 32 bits but fits the 64-bit
    // result.
    const size_case cases[] = {
        {65535, 65535, 8, 1, 65535ull * 65535},
        {65535, 65535, 127, 0, 8191ull * 127 * 65535},
        {20, 3, 4, 0, 2 * 4 * 3},
        {7, 3, 4, 0, 0},
        {20, 3, -1, 0, 0},
        {0, 3, 8, 1, 0},
    };
    for (const size_case &c : cases) {
        iff_width = c.w, iff_height = c.h, iff_planes = c.planes, iff_is_pbm = c.pbm;
        EXPECT_EQ(iff_body_size(), c.size) << c.w << "x" << c.h << "x" << c.planes;
    }
}

TEST(IffDecode, PlaneByteIsSigned)
{
    // The planes byte 0x90 is 144 unsigned and -112 signed.
    bytes d = pf::picture("ILBM", 16, 1, 0x90, pf::literal(bytes(2, 1)));
    decode_run r = decode(d);
    EXPECT_EQ(iff_planes, -112);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.dest[0], untouched); // body size <= 0 decodes nothing
}

TEST(IffDecode, ByteRun1Controls)
{
    bytes literal128(128);
    for (int i = 0; i < 128; i++)
        literal128[i] = (uint8_t)(i + 1);
    bytes copy_7f{0x7F};
    copy_7f.insert(copy_7f.end(), literal128.begin(), literal128.end());
    struct run_case {
        const char *name;
        uint16_t w;
        bytes body;
        bytes expect;
    };
    // For a ByteRun1 control n, 0..127 copies the next n+1 bytes, -1..-127 repeats the next byte
    // 1-n times, and -128 does nothing. For example, 0x81 (-127) repeats 128 times, and 0xF9 (-7)
    // repeats 8 times but is cut to 5. In the mixed case, 0xFF (-1) gives two fives, cut to one at
    // the end.
    const run_case cases[] = {
        {"-128 writes nothing", 2, {0x80, 0x80, 0x01, 9, 8}, {9, 8}},
        {"0x81 then 7 writes 128 sevens", 128, {0x81, 7}, bytes(128, 7)},
        {"0x7F copies 128 bytes", 128, copy_7f, literal128},
        {"repeat cut at the body size", 5, {0xF9, 4}, bytes(5, 4)},
        {"literal cut at the body size", 3, {0x04, 1, 2, 3, 4, 5}, {1, 2, 3}},
        {"mixed runs", 6, {0xFE, 1, 0x01, 2, 3, 0xFF, 5}, {1, 1, 1, 2, 3, 5}},
    };
    for (const run_case &c : cases) {
        SCOPED_TRACE(c.name);
        decode_run r = decode(pf::picture("PBM ", c.w, 1, 8, c.body));
        EXPECT_EQ(r.result, -1);
        EXPECT_EQ(bytes(r.dest.begin(), r.dest.begin() + c.w), c.expect);
        // The byte just past the body size stays untouched, so decoding stops exactly there.
        EXPECT_EQ(r.dest[c.w], untouched);
    }
}

TEST(IffDecode, ShortColourMapTakesTheFollowingBytes)
{
    bytes d;
    pf::put(d, "FORM");
    pf::put32(d, 0);
    pf::put(d, "PBM ");
    pf::chunk(d, "BMHD", pf::bmhd(2, 1, 8));
    // The map is only 4 bytes long, yet 768 palette bytes are taken from its start, running into
    // the BODY chunk and the 0x33 padding after it.
    pf::chunk(d, "CMAP", bytes{10, 20, 30, 40});
    size_t after_cmap = d.size();
    pf::chunk(d, "BODY", bytes{0x01, 4, 5});
    d.resize(after_cmap + 800, 0x33);
    decode_run r = decode(d);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.palette[3], 40);
    EXPECT_EQ(r.palette[4], 'B'); // the body's tag follows the four map bytes
    EXPECT_EQ(r.palette[767], 0x33);
}

TEST(IffDecode, IlbmOfWidth20HasTwoBytesPerPlaneRow)
{
    // Width 20 gives 2 bytes per plane row, × 3 planes × 2 rows = 12 bytes.
    const bytes raw{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; // 2 rows x 3 planes x 2 bytes
    decode_run r = decode(pf::picture("ILBM", 20, 2, 3, pf::literal(raw)));
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(iff_body_size(), 12u);
    EXPECT_EQ(bytes(r.dest.begin(), r.dest.begin() + 12), raw);
    EXPECT_EQ(r.dest[12], untouched);
}

TEST(IffDecode, TagInsideEarlierDataIsTakenForTheChunk)
{
    bytes d;
    pf::put(d, "FORM");
    pf::put32(d, 0);
    pf::put(d, "PBM ");
    pf::chunk(d, "BMHD", pf::bmhd(2, 1, 8));
    bytes map = pf::cmap();
    // The map data begins with a complete BODY chunk whose body is a literal of 9, 8. That earlier
    // tag is found first, so the destination gets 9, 8 rather than 1, 2.
    std::memcpy(&map[0], "BODY\0\0\0\0\x01\x09\x08", 11);
    pf::chunk(d, "CMAP", map);
    pf::chunk(d, "BODY", bytes{0x01, 1, 2});
    decode_run r = decode(d);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.dest[0], 9);
    EXPECT_EQ(r.dest[1], 8);
}

TEST(IffDecode, ChunkTagBeyondOffset64001IsNotFound)
{
    bytes d;
    pf::put(d, "FORM");
    pf::put32(d, 0);
    pf::put(d, "PBM ");
    pf::chunk(d, "BMHD", pf::bmhd(2, 1, 8));
    pf::chunk(d, "CMAP", pf::cmap());
    // The padding puts the BODY tag at offset 64,001, which is still found. The inserted byte
    // moves it to 64,002, where it is not.
    d.resize(64001, 0);
    pf::chunk(d, "BODY", bytes{0x01, 1, 2});
    EXPECT_EQ(decode(d).result, -1); // tag at 64,001
    d.insert(d.begin() + 64000, 0);
    EXPECT_EQ(decode(d).result, 0); // tag at 64,002
    EXPECT_STREQ(iff_message, "BODY not found.");
}

// Every prefix of a picture is refused (or is a size query), never read past its end.
TEST(IffDecode, EveryTruncationFailsCleanly)
{
    bytes raw(6 * 4);
    for (size_t i = 0; i < raw.size(); i++)
        raw[i] = (uint8_t)(i % 5);
    // 0xFA (-6) gives seven nines, and a 17-byte literal completes the 24-byte 6×4 body.
    bytes body{0xFA, 9}; // 7 nines, then a literal of 17: an even body, no pad byte
    bytes rest = pf::literal(bytes(raw.begin() + 7, raw.end()));
    body.insert(body.end(), rest.begin(), rest.end());
    const bytes full = pf::picture("PBM ", 6, 4, 8, body);
    for (size_t n = 0; n < full.size(); n++) {
        // A 64-byte destination is enough, and byte 24 lies just past the body.
        decode_run r = decode(bytes(full.begin(), full.begin() + (long)n), 64);
        ASSERT_EQ(r.result, 0) << "prefix " << n;
        ASSERT_EQ(r.dest[24], untouched);
    }
    // The untruncated picture succeeds, so each earlier failure comes from truncation alone.
    EXPECT_EQ(decode(full, 64).result, -1);
}

} // namespace
