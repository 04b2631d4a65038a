// The generator: ByteRun1 packing against the decoder, reproducible output, and the form of
// the frame animations and 3DS files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "assets/assets.h"
#include "picture/iff.h"
#include "tools/assetgen/ag_byterun.h"
#include "tools/assetgen/ag_picture.h"

namespace {

// Builds an n-byte row of the given kind from a fixed seed, so every run sees the same rows:
// "noise" takes the state's high bits, "flat" is all 7, "pairs" gives each value twice (0, 0, 1,
// 1, ...), and any other kind gives runs of five equal bytes (i / 5) broken wherever (s >> 16) % 3
// is 0 by a byte taken from the state.
std::vector<uint8_t> row_of(const char *kind, size_t n)
{
    std::vector<uint8_t> r(n);
    uint32_t s = 12345;
    for (size_t i = 0; i < n; i++) {
        // The state advances for every byte whatever the kind, so the row depends only on kind and
        // n.
        s = s * 1103515245u + 12345u;
        if (!std::strcmp(kind, "noise"))
            r[i] = (uint8_t)(s >> 16);
        else if (!std::strcmp(kind, "flat"))
            r[i] = 7;
        else if (!std::strcmp(kind, "pairs"))
            r[i] = (uint8_t)(i / 2);
        else
            r[i] = (uint8_t)((s >> 16) % 3 ? i / 5 : s >> 8); // runs broken by strays
    }
    return r;
}

// Packed rows unpack to themselves, control byte -128 never appears, runs never pay.
TEST(AssetgenByteRun, PackedRowsUnpackToThemselves)
{
    // Lengths 127 to 130 straddle the 128-byte limit of one ByteRun1 packet, and 1 to 3 cover the
    // shortest rows.
    for (const char *kind : {"noise", "flat", "pairs", "mixed"})
        for (size_t n : {1u, 2u, 3u, 127u, 128u, 129u, 130u, 320u, 1000u}) {
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(n));
            std::vector<uint8_t> raw = row_of(kind, n);
            ag_picture p = ag_picture_make((int)n, 1);
            p.pix = raw;
            ag_bytes file = ag_iff_write(p);
            std::vector<uint8_t> out(n + 1, 0xEE), palette(768);
            // A file the writer made must decode with the result -1 and give back the raw row.
            ASSERT_EQ(iff_decode(asset_ref{file.data(), (uint32_t)file.size()}, out.data(), palette.data()), -1);
            EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.end() - 1), raw);

            ag_bytes packed;
            ag_byterun_pack(raw.data(), n, packed);
            // The worst case is all literals, one control byte per packet of at most 128 bytes:
            // for n = 129 that is 129 + 2 = 131 bytes.
            EXPECT_LE(packed.size(), n + (n + 127) / 128);
            for (size_t i = 0; i < packed.size();) {
                // Steps from control byte to control byte: c >= 0 is a literal packet of c + 1
                // bytes, so the next control is c + 2 on; a negative c is a run stored as control
                // plus one byte.
                int c = (int8_t)packed[i];
                ASSERT_NE(c, -128);
                i += c >= 0 ? (size_t)c + 2 : 2;
            }
        }
}

// A palette that spells "BODY" would be taken for the body: the writer nudges it.
TEST(AssetgenIff, PaletteThatSpellsATagIsNudged)
{
    ag_picture p = ag_picture_make(4, 1);
    p.pix = {1, 2, 3, 4};
    // A tag followed by a big-endian length of 16, laid out as an IFF chunk header would be,
    // inside the palette data.
    std::memcpy(p.palette + 30, "BODY\0\0\0\x10", 8);
    std::memcpy(p.palette + 90, "CMAP", 4);
    ag_bytes file = ag_iff_write(p);
    std::vector<uint8_t> out(4), palette(768);
    ASSERT_EQ(iff_decode(asset_ref{file.data(), (uint32_t)file.size()}, out.data(), palette.data()), -1);
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_NE(std::memcmp(palette.data() + 30, "BODY", 4), 0);
    EXPECT_EQ(palette[31], 'O'); // only the one low bit changed
}

// Reads the whole file; a file that cannot be opened gives an empty vector, which then fails the
// comparison below instead of stopping the test.
std::vector<uint8_t> read_file(const std::string &path)
{
    std::vector<uint8_t> b;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return b;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        b.push_back((uint8_t)c);
    std::fclose(f);
    return b;
}

// Running the generator again gives the same bytes as the assets built into the program.
TEST(Assetgen, SameSourcesGiveTheSameBytes)
{
    // mkdtemp replaces the trailing XXXXXX in place, so the name must be a writable array.
    char dir[] = "/tmp/vorta_assetgen_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    // The generator takes its output directory and then the font directory; both paths come from
    // the build as macros.
    std::string cmd = std::string(VORTA_ASSETGEN) + " " + dir + " " + VORTA_FONT_DIR;
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    struct built {
        const char *name;
        const asset_ref *ref;
    };
    // Each listed output is expected as <dir>/<name>.bin and must equal the bytes linked into the
    // program.
    for (built b : {built{"pic_opening", &pic_opening}, {"pic_title", &pic_title}, {"pic_credits", &pic_credits},
                    {"pic_final", &pic_final}, {"pic_wipe1", &pic_wipe1}, {"pic_wipe6", &pic_wipe6},
                    {"pic_vortex", &pic_vortex}, {"mesh_lattice", &mesh_lattice}, {"anim_curtain", &anim_curtain}}) {
        std::vector<uint8_t> again = read_file(std::string(dir) + "/" + b.name + ".bin");
        EXPECT_EQ(again, std::vector<uint8_t>(b.ref->data, b.ref->data + b.ref->size)) << b.name;
    }
    std::system((std::string("rm -rf ") + dir).c_str());
}

// Little-endian: bytes 01 02 00 00 give 513.
uint32_t le32(const uint8_t *p)
{
    return p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// An animation is a 4-byte frame count, one 4-byte offset per frame, then frames of 19968 bytes
// each; for 51 frames 4 + 204 + 51 * 19968 = 1018576.
TEST(AssetgenAnim, LengthsOffsetsAndOnePalette)
{
    struct anim_case {
        const char *name;
        const asset_ref *ref;
        uint32_t frames, bytes;
    };
    for (anim_case a : {anim_case{"anim_orbit_bg", &anim_orbit_bg, 51, 1018576},
                        {"anim_curtain", &anim_curtain, 20, 399444}}) {
        SCOPED_TRACE(a.name);
        const uint8_t *d = a.ref->data;
        ASSERT_EQ(a.ref->size, a.bytes);
        ASSERT_EQ(le32(d), a.frames);
        EXPECT_EQ(a.bytes, 4 + 4 * a.frames + 19968 * a.frames);
        for (uint32_t k = 0; k < a.frames; k++) {
            uint32_t off = le32(d + 4 + 4 * k);
            ASSERT_EQ(off, 4 + 4 * a.frames + 19968 * k);
            // Every frame starts with the same 768 bytes as frame 0, so all frames share one
            // palette.
            EXPECT_EQ(std::memcmp(d + off, d + le32(d + 4), 768), 0) << "frame " << k;
        }
    }
}

// Orbit background: index 0 is exactly black, every other used index is not.
TEST(AssetgenAnim, OrbitBackgroundBlackOnlyOutsideTheHead)
{
    const uint8_t *d = anim_orbit_bg.data;
    // The palette sits at the start of the first frame, whose offset follows the frame count.
    const uint8_t *pal = d + le32(d + 4);
    EXPECT_EQ(pal[0] | pal[1] | pal[2], 0);
    for (int i = 1; i < 256; i++)
        EXPECT_NE(pal[3 * i] | pal[3 * i + 1] | pal[3 * i + 2], 0) << i;
}

// A walk of the chunk tree: lengths nest exactly, and each object's counts come out.
struct mesh_object {
    std::string name;
    int vertices = -1, faces = -1, mapping = -1;
};

// Walks chunks of a 2-byte little-endian id and a 4-byte length that counts the 6-byte header;
// containers are entered recursively, count chunks fill the object pushed last, and any other id
// is skipped by its length. Returns false on a truncated header or a length that leaves the range.
bool walk(const uint8_t *d, uint32_t n, std::vector<mesh_object> &objs)
{
    uint32_t at = 0;
    while (at < n) {
        if (n - at < 6)
            return false;
        uint16_t id = (uint16_t)(d[at] | d[at + 1] << 8);
        uint32_t len = le32(d + at + 2);
        // Comparing with n - at rather than at + len cannot overflow.
        if (len < 6 || len > n - at)
            return false;
        const uint8_t *c = d + at + 6;
        uint32_t cn = len - 6;
        switch (id) {
        case 0x4D4D: case 0x3D3D: case 0x4100:
            if (!walk(c, cn, objs))
                return false;
            break;
        case 0x4000: {
            // The object name is null-terminated inside the chunk; no terminator within cn bytes
            // fails the walk.
            size_t name_len = strnlen((const char *)c, cn);
            if (name_len == cn)
                return false;
            objs.push_back({std::string((const char *)c, name_len)});
            // The object's sub-chunks follow the name and its null byte.
            if (!walk(c + name_len + 1, cn - (uint32_t)name_len - 1, objs))
                return false;
            break;
        }
        case 0x4110: objs.back().vertices = c[0] | c[1] << 8; break;
        case 0x4120: objs.back().faces = c[0] | c[1] << 8; break;
        case 0x4140: objs.back().mapping = c[0] | c[1] << 8; break;
        }
        at += len;
    }
    return true;
}

TEST(AssetgenMesh, ObjectsAndCountsOfEveryFile)
{
    struct mesh_case {
        const char *name;
        const asset_ref *ref;
        std::vector<mesh_object> objects; // in file order; cameras and lights have no counts
    };
    const mesh_case cases[] = {
        {"mesh_bounce_ball", &mesh_bounce_ball, {{"Object", 408, 812, 408}}},
        {"mesh_bounce_hopper", &mesh_bounce_hopper, {{"Object01", 130, 256, 130}}},
        {"mesh_shadow_receiver", &mesh_shadow_receiver,
         {{"Object03", 270, 516, -1}, {"Light01"}, {"Light02"}, {"Camera01"}}},
        {"mesh_shadow_caster", &mesh_shadow_caster, {{"piikkipall", 202, 400, 202}}},
        {"mesh_box", &mesh_box, {{"Object01", 8, 12, -1}}},
        {"mesh_lattice", &mesh_lattice, {{"Object03", 24, 24, -1}, {"Camera01"}}},
        {"mesh_orbit", &mesh_orbit, {{"Object01", 8, 12, -1}, {"Object02", 130, 256, 130}, {"Object03", 36, 72, -1}}},
    };
    for (const mesh_case &m : cases) {
        SCOPED_TRACE(m.name);
        // The file must be one main chunk whose length covers the whole asset.
        ASSERT_EQ(m.ref->data[0] | m.ref->data[1] << 8, 0x4D4D);
        EXPECT_EQ(le32(m.ref->data + 2), m.ref->size);
        std::vector<mesh_object> objs;
        ASSERT_TRUE(walk(m.ref->data, m.ref->size, objs));
        ASSERT_EQ(objs.size(), m.objects.size());
        for (size_t i = 0; i < objs.size(); i++) {
            EXPECT_EQ(objs[i].name, m.objects[i].name);
            EXPECT_EQ(objs[i].vertices, m.objects[i].vertices);
            EXPECT_EQ(objs[i].faces, m.objects[i].faces);
            EXPECT_EQ(objs[i].mapping, m.objects[i].mapping);
        }
    }
}

// First chunk with the given id inside a chunk's content, walking the listed containers.
const uint8_t *find_chunk(const uint8_t *d, uint32_t n, uint16_t id, uint32_t *len)
{
    // Depth-first search in file order that enters only the main chunk and the 0xB000, 0xB003 and
    // 0xB004 chunks, so a match nested in an earlier chunk wins over a later sibling.
    for (uint32_t at = 0; at + 6 <= n;) {
        uint16_t cid = (uint16_t)(d[at] | d[at + 1] << 8);
        uint32_t clen = le32(d + at + 2);
        if (clen < 6 || clen > n - at)
            return nullptr;
        if (cid == id) {
            *len = clen - 6;
            return d + at + 6;
        }
        if (cid == 0x4D4D || cid == 0xB000 || cid == 0xB003 || cid == 0xB004) {
            uint32_t inner;
            if (const uint8_t *hit = find_chunk(d + at + 6, clen - 6, id, &inner)) {
                *len = inner;
                return hit;
            }
        }
        at += clen;
    }
    return nullptr;
}

// Key values load as 3DS units x 10 truncated; the first keys must land on exact integers.
TEST(AssetgenMesh, LatticeTrackKeysLoadAsTheirWorldValues)
{
    struct track_case {
        uint16_t node;
        uint16_t track;
        uint32_t keys;
        int first[3];
    };
    for (track_case t : {track_case{0xB003, 0xB020, 17, {1516, -3212, -2275}},
                         {0xB004, 0xB020, 17, {-8694, -9655, -4253}}, {0xB003, 0xB024, 31, {0, 0, 0}}}) {
        SCOPED_TRACE(t.track);
        uint32_t node_len = 0, len = 0;
        const uint8_t *node = find_chunk(mesh_lattice.data, mesh_lattice.size, t.node, &node_len);
        ASSERT_TRUE(node);
        const uint8_t *tr = find_chunk(node, node_len, t.track, &len);
        ASSERT_TRUE(tr);
        // The key count sits 10 bytes into the track; keys follow from byte 14, each a 4-byte
        // frame, 2 flag bytes and per_key floats (18 bytes for position and target, 10 for roll).
        ASSERT_EQ(le32(tr + 10), t.keys);
        int per_key = t.track == 0xB020 ? 3 : 1;
        std::vector<float> first(per_key), last(per_key);
        for (uint32_t k = 0; k < t.keys; k++) {
            const uint8_t *key = tr + 14 + k * (6 + 4 * per_key);
            EXPECT_EQ(key[4] | key[5] << 8, 0); // spline flags
            for (int i = 0; i < per_key; i++) {
                float f;
                std::memcpy(&f, key + 6 + 4 * i, 4);
                (k == 0 ? first : last)[i] = f;
            }
            if (k + 1 == t.keys) {
                EXPECT_EQ(le32(key), 30u);
            }
        }
        EXPECT_EQ(first, last); // a closed path
        for (int i = 0; i < per_key; i++) {
            // Truncation must give the same integer in float and in double arithmetic, so a stored
            // 151.6 loads as 1516 either way and never as 1515.
            EXPECT_EQ((int)(first[i] * 10.0f), t.first[i]);
            EXPECT_EQ((int)((double)first[i] * 10.0), t.first[i]);
        }
    }
    uint32_t len = 0;
    // The range chunk holds the start and end frames, here 0 and 30, matching the last key's
    // frame.
    const uint8_t *range = find_chunk(mesh_lattice.data, mesh_lattice.size, 0xB008, &len);
    ASSERT_TRUE(range);
    EXPECT_EQ(le32(range), 0u);
    EXPECT_EQ(le32(range + 4), 30u);
}

// Meshes need not match their sizes in the asset list byte for byte (nothing reads them);
// the whole set of meshes and animations stays within the list's total.
TEST(AssetgenMesh, StoredSizesBesideTheList)
{
    struct sized {
        const char *name;
        const asset_ref *ref;
        uint32_t bytes;
    };
    // The asset list expands into one entry per mesh with its listed size and one per animation
    // with the size its frame count implies.
    const sized files[] = {
#define VORTA_MESH(name, bytes) {#name, &name, bytes},
#define VORTA_ANIM(name, frames) {#name, &name, 4 + 4 * frames + 19968 * frames},
#include "assets/asset_list.h"
    };
    uint64_t ours = 0, listed = 0;
    for (const sized &f : files) {
        // Sizes are printed for inspection; only the total is checked.
        std::printf("%-20s %7u bytes (list %7u)\n", f.name, f.ref->size, f.bytes);
        ours += f.ref->size;
        listed += f.bytes;
    }
    EXPECT_LE(ours, listed);
}

} // namespace
