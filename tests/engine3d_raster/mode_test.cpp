// poly_set_mode: the filler for every mode word at both target depths, walkers and slot lists.
#include "raster_fixture.h"

namespace {

// The filler poly_set_mode is expected to install for one mode word, and its return value, at
// 8-bit and at 32-bit targets.
struct ModeRow {
    raster_mode mode;
    poly_filler fill8;
    int32_t result8;
    poly_filler fill32;
    int32_t result32;
};

// The expected installation for every mode word that has a filler of its own somewhere.
const ModeRow mode_rows[] = {
    {1, poly_fill_flat8, 0, poly_fill_tex32, 1},
    {2, poly_fill_gouraud8, 0, poly_fill_tex32, 1},
    {4, poly_fill_tex8, 0, poly_fill_tex32, 0},
    {8, poly_fill_tex8, 0, poly_fill_tex32, 0},
    {6, poly_fill_tex8_shade, 0, poly_fill_tex32, 1},
    {12, poly_fill_tex8_env, 0, poly_fill_tex32, 1},
    {16, poly_fill_bump8, 0, poly_fill_tex32, 1},
    {36, poly_fill_tex8_z, 0, poly_fill_tex32_z, 0},
    {40, poly_fill_tex8_z, 0, poly_fill_tex32_z, 0},
    {68, poly_fill_ptex8, 0, poly_fill_ptex32, 0},
    {72, poly_fill_ptex8, 0, poly_fill_ptex32, 0},
    {100, poly_fill_ptex8_z, 0, poly_fill_tex32, 1},
    {104, poly_fill_ptex8_z, 0, poly_fill_tex32, 1},
    {140, poly_fill_tex8_env_key, 0, poly_fill_tex32, 1},
};

class ModeTest : public RasterTest {};

TEST_F(ModeTest, EveryModeWordInstallsItsFillerAtBothDepths)
{
    for (int bits : {8, 32}) {
        target(4, 4, bits);
        for (raster_mode mode = 0; mode < 256; mode++) {
            const ModeRow *row = nullptr;
            // The last match wins, but each mode appears only once in mode_rows.
            for (const ModeRow &r : mode_rows)
                if (r.mode == mode)
                    row = &r;
            // Mode words absent from mode_rows expect the plain texture filler and a result of 1
            // at both depths.
            poly_filler want = bits == 8 ? poly_fill_tex8 : poly_fill_tex32;
            int32_t result = 1;
            if (row) {
                want = bits == 8 ? row->fill8 : row->fill32;
                result = bits == 8 ? row->result8 : row->result32;
            }
            EXPECT_EQ(poly_set_mode(mode), result) << "mode " << mode << " at " << bits;
            EXPECT_EQ(poly_span_filler, want) << "mode " << mode << " at " << bits;
            // The walker depends only on bit 64, at both depths.
            EXPECT_EQ(poly_edge_walker, (mode & 64) ? poly_edge_persp : poly_edge_affine) << mode;
        }
    }
}

// In every case here slot 0 appears once any bit below 128 is set, 128 alone gives an empty list,
// and slot 1 never appears. Slots are listed ascending and without repeats, so 255 gives 0 and 2
// to 7 even though bits 32 and 64 both add slot 7.
TEST_F(ModeTest, SlotListsFollowTheModeBits)
{
    struct {
        raster_mode mode;
        std::vector<int32_t> slots;
    } cases[] = {
        {1, {0}},
        {2, {0, 6}},
        {4, {0, 2, 3}},
        {6, {0, 2, 3, 6}},
        {8, {0, 4, 5}},
        {12, {0, 2, 3, 4, 5}},
        {16, {0, 2, 3, 4, 5}},
        {140, {0, 2, 3, 4, 5}},
        {36, {0, 2, 3, 7}},
        {68, {0, 2, 3, 7}},
        {100, {0, 2, 3, 7}},
        {40, {0, 4, 5, 7}},
        {72, {0, 4, 5, 7}},
        {104, {0, 4, 5, 7}},
        {0, {}},
        {128, {}},
        {255, {0, 2, 3, 4, 5, 6, 7}},
    };
    target(4, 4);
    for (const auto &c : cases) {
        poly_set_mode(c.mode);
        std::vector<int32_t> got(poly_slots, poly_slots + poly_slot_count);
        EXPECT_EQ(got, c.slots) << "mode " << c.mode;
    }
}

// The filler is chosen when poly_set_mode runs. A later target of another depth keeps the 8-bit
// keyed filler until the mode is set again, which then returns 1 and falls back to the 32-bit
// texture filler.
TEST_F(ModeTest, DepthChangeNeedsANewSetMode)
{
    target(4, 4, 8);
    EXPECT_EQ(poly_set_mode(140), 0);
    EXPECT_EQ(poly_span_filler, poly_fill_tex8_env_key);
    target(4, 4, 32);
    EXPECT_EQ(poly_span_filler, poly_fill_tex8_env_key);
    EXPECT_EQ(poly_set_mode(140), 1);
    EXPECT_EQ(poly_span_filler, poly_fill_tex32);
}

}   // namespace
