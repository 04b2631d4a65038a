// Every built-in picture: its IFF form, its decode, its size beside the asset list, and the
// index rules that the effects rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <set>
#include <string>

#include "asset_table.h"
#include "picture/iff.h"

namespace {

decoded_picture decode(const picture_info &s)
{
    decoded_picture d{std::vector<uint8_t>((size_t)s.w * s.h + 1, 0xA5), std::vector<uint8_t>(768)};
    EXPECT_EQ(iff_decode(*s.pic, d.pix.data(), d.palette.data()), -1) << s.name;
    EXPECT_STREQ(iff_message, "Picture loaded ok.") << s.name;
    EXPECT_EQ(d.pix.back(), 0xA5) << s.name << ": wrote past width x height";
    d.pix.pop_back();
    return d;
}

uint32_t be32(const uint8_t *p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

TEST(PictureAssets, SizeQueryReportsTheListedSizeAnd8Planes)
{
    for (const picture_info &s : picture_table) {
        SCOPED_TRACE(s.name);
        iff_width = iff_height = iff_planes = iff_is_pbm = -1;
        EXPECT_EQ(iff_decode(*s.pic, nullptr, nullptr), -1);
        EXPECT_STREQ(iff_message, "Destination is NULL.");
        EXPECT_EQ(iff_width, s.w);
        EXPECT_EQ(iff_height, s.h);
        EXPECT_EQ(iff_planes, 8);
        EXPECT_EQ(iff_is_pbm, 1);
    }
    iff_decode(pic_wipe6, nullptr, nullptr);
    EXPECT_EQ(iff_body_size(), 81920u);
}

// FORM length, chunk order, header fields, and that the first hit of each tag the decoder
// searches for is the real chunk.
TEST(PictureAssets, ChunksStandInOrderAndTagsAreFoundAtTheRealChunks)
{
    for (const picture_info &s : picture_table) {
        SCOPED_TRACE(s.name);
        const uint8_t *d = s.pic->data;
        uint32_t n = s.pic->size;
        ASSERT_EQ(std::memcmp(d, "FORM", 4), 0);
        EXPECT_EQ(be32(d + 4), n - 8);
        EXPECT_EQ(std::memcmp(d + 8, "PBM ", 4), 0);
        std::vector<std::string> order;
        uint32_t at = 12;
        while (at + 8 <= n) {
            std::string tag((const char *)d + at, 4);
            uint32_t len = be32(d + at + 4);
            order.push_back(tag);
            std::string hay((const char *)d, std::min<uint32_t>(n, 64006));
            if (tag == "BMHD" || tag == "CMAP" || tag == "BODY") {
                EXPECT_EQ(hay.find(tag), at) << tag;
            }
            if (tag == "BMHD") {
                EXPECT_EQ(d[at + 16], 8);  // planes
                EXPECT_EQ(d[at + 17], 0);  // masking
                EXPECT_EQ(d[at + 18], 1);  // ByteRun1
            }
            if (tag == "CMAP") {
                EXPECT_EQ(len, 768u);
            }
            at += 8 + len + (len & 1);
        }
        EXPECT_EQ(at, n);
        std::vector<std::string> expect{"BMHD", "CMAP", "DPPS"};
        expect.insert(expect.end(), 16, "CRNG");
        expect.insert(expect.end(), {"TINY", "BODY"});
        EXPECT_EQ(order, expect);
    }
}

TEST(PictureAssets, DecodeToWidthTimesHeightWithinTheirColoursAndRanges)
{
    for (const picture_info &s : picture_table) {
        SCOPED_TRACE(s.name);
        decoded_picture d = decode(s);
        std::set<int> used(d.pix.begin(), d.pix.end());
        EXPECT_LE((int)used.size(), s.colours);
        if (s.lo >= 0) {
            EXPECT_EQ((int)used.size(), s.colours);
            EXPECT_EQ(*used.begin(), s.lo);
            EXPECT_EQ(*used.rbegin(), s.hi);
        }
    }
}

// Not a limit per picture: procedural art does not reproduce a stored size byte for byte.
// The total must stay within the list's, which keeps the program under its size cap.
TEST(PictureAssets, StoredSizesBesideTheList)
{
    uint64_t ours = 0, listed = 0;
    for (const picture_info &s : picture_table) {
        std::printf("%-20s %7u bytes (list %7u)\n", s.name, s.pic->size, s.bytes);
        ours += s.pic->size;
        listed += s.bytes;
    }
    std::printf("%-20s %7llu bytes (list %7llu)\n", "all pictures", (unsigned long long)ours,
                (unsigned long long)listed);
    EXPECT_LE(ours, listed);
}

const picture_info &picture_named(const char *name)
{
    for (const picture_info &s : picture_table)
        if (std::strcmp(s.name, name) == 0)
            return s;
    throw std::runtime_error(name);
}

bool black(const decoded_picture &d, int i)
{
    return !d.palette[3 * i] && !d.palette[3 * i + 1] && !d.palette[3 * i + 2];
}

// Index 0 is black and transparent; no pixel of another index may look black.
TEST(PictureAssets, TransparentPicturesKeepBlackForIndexZero)
{
    for (const char *name : {"pic_sprite", "pic_orbit_overlay", "pic_balls_overlay", "pic_lattice_overlay",
                             "pic_sprite_bouncer", "pic_credits", "pic_balls_tex"}) {
        SCOPED_TRACE(name);
        decoded_picture d = decode(picture_named(name));
        EXPECT_TRUE(black(d, 0));
        for (uint8_t v : d.pix)
            ASSERT_TRUE(v == 0 || !black(d, v));
    }
}

// Overlays copy from an edge until the first index 0: one run from that edge per row.
TEST(PictureAssets, OverlayRunsFromTheEdges)
{
    struct run_rule {
        const char *name;
        bool from_right;
        int first_row, last_row, min_len, max_len;
    };
    const run_rule rules[] = {
        {"pic_lattice_overlay", true, 0, 239, 41, 92},
        {"pic_orbit_overlay", false, 3, 239, 42, 106},
        {"pic_orbit_overlay", true, 200, 239, 0, 48},
    };
    for (const run_rule &r : rules) {
        SCOPED_TRACE(r.name);
        decoded_picture d = decode(picture_named(r.name));
        for (int y = r.first_row; y <= r.last_row; y++) {
            const uint8_t *row = &d.pix[(size_t)y * 320];
            int len = 0;
            while (len < 320 && row[r.from_right ? 319 - len : len])
                len++;
            ASSERT_GE(len, r.min_len) << "row " << y;
            ASSERT_LE(len, r.max_len) << "row " << y;
        }
    }
}

TEST(PictureAssets, IndexRangesOfTheTextures)
{
    struct range_rule {
        const char *name;
        int max_index;
    };
    for (range_rule r : {range_rule{"pic_envmap", 14}, {"pic_bounce_back", 63}, {"pic_bounce_front", 63}}) {
        decoded_picture d = decode(picture_named(r.name));
        for (uint8_t v : d.pix)
            ASSERT_LE(v, r.max_index) << r.name;
    }
    decoded_picture env = decode(picture_named("pic_envmap"));
    EXPECT_TRUE(black(env, 0));
}

// The stamp is a disc 19 pixels across at the top left; the colour map starts at black.
TEST(PictureAssets, FireBlobStampAndPalette)
{
    decoded_picture d = decode(picture_named("pic_fire_blob"));
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            int v = d.pix[(size_t)y * 320 + x];
            bool inside = x < 19 && y < 19 && (x - 9) * (x - 9) + (y - 9) * (y - 9) <= 90;
            ASSERT_EQ(v, inside ? 1 : 0) << x << "," << y;
        }
    EXPECT_TRUE(black(d, 0));
    EXPECT_GT(d.palette[3 * 60] + d.palette[3 * 60 + 1], 400); // pale yellow at the top
}

// Outside and outline pixels lie within 52..220 of (107.5, 55.5).
TEST(PictureAssets, VortexOutsideStaysInTheAnnulus)
{
    decoded_picture d = decode(picture_named("pic_vortex"));
    auto at = [&](int x, int y) { return d.pix[(size_t)y * 320 + x]; };
    for (int y = 1; y < 239; y++)
        for (int x = 1; x < 319; x++) {
            bool outline = at(x, y) && (!at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1));
            if (at(x, y) && !outline)
                continue;
            int dist = (int)std::sqrt((x - 107.5) * (x - 107.5) + (y - 55.5) * (y - 55.5));
            ASSERT_GE(dist, 52) << x << "," << y;
            ASSERT_LE(dist, 220) << x << "," << y;
        }
}

// The start-up decodes a mask with the mask buffer as its palette too: the colour map must
// land first so that the body overwrites it.
TEST(PictureAssets, MaskDecodedOverItsOwnPalette)
{
    std::vector<uint8_t> shared(81920), mask(81920), palette(768);
    ASSERT_EQ(iff_decode(pic_wipe1, shared.data(), shared.data()), -1);
    ASSERT_EQ(iff_decode(pic_wipe1, mask.data(), palette.data()), -1);
    EXPECT_TRUE(std::equal(mask.begin(), mask.begin() + 76800, shared.begin()));
}

} // namespace
