// Lattice effect: the scene it builds, the camera on the keyframed path, the swinging boxes,
// the overlay, empty pixels, and set-ups that fail part-way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "assets/assets.h"
#include "effects/fx_lattice.h"
#include "engine3d/texture.h"
#include "effects/fx_palettes.h"
#include "picture/frame.h"

namespace {

struct lattice_live {
    lattice_live() { result = fx_lattice_init(); }
    ~lattice_live() { fx_lattice_free(); }
    int32_t result;
};

std::vector<object3d *> objects()
{
    std::vector<object3d *> all;
    for (scene_node *n = *fx_lattice_scene.head; n; n = n->next)
        all.push_back(n->object);
    return all;
}

std::vector<object3d *> boxes()
{
    std::vector<object3d *> b;
    for (object3d *o : objects())
        if (o->nverts <= 23)
            b.push_back(o);
    return b;
}

std::vector<uint32_t> frame_at(int32_t t)
{
    std::vector<uint32_t> f(frame_pixels, 0xDEADBEEF);
    fx_lattice_frame(f.data(), t);
    return f;
}

TEST(Lattice, BuildsTheCellsTheBoxesAndTheTints)
{
    lattice_live l;
    ASSERT_EQ(l.result, 0);
    std::vector<object3d *> all = objects();
    ASSERT_EQ(all.size(), 343u + 31u);
    for (size_t i = 0; i < all.size(); i++) {
        SCOPED_TRACE(i);
        object3d *o = all[i];
        EXPECT_EQ(o->mode, 8);
        ASSERT_TRUE(o->normals);
        if (i < 343) {
            EXPECT_EQ(o->nverts, 24);
            EXPECT_EQ(o->verts, all[0]->verts); // one shared geometry
            EXPECT_EQ(o->normals, all[0]->normals);
            EXPECT_EQ(o->tex[2], fx_lattice_textures[i & 1 ? 0 : 1]);
        } else {
            EXPECT_EQ(o->nverts, 8);
            EXPECT_EQ(o->tex[2], fx_lattice_textures[2]);
        }
    }
    // Copies in order i, j, k, skipping the centre that the cell itself holds.
    EXPECT_EQ(all[1]->pos[0], -25500);
    EXPECT_EQ(all[1]->pos[2], -25500);
    EXPECT_EQ(all[2]->pos[2], -17000);
    EXPECT_EQ(all[342]->pos[0], 25500);
    EXPECT_EQ(all[342]->pos[1], 25500);
    EXPECT_EQ(all[342]->pos[2], 25500);
    EXPECT_EQ(all[344]->pos[0], -45500);
    EXPECT_EQ(all[373]->pos[0], -7800);
    for (int i = 0; i < tex_texels; i++) {
        ASSERT_EQ(fx_lattice_textures[1][i], (uint8_t)(fx_lattice_textures[0][i] + 16)) << i;
        ASSERT_EQ(fx_lattice_textures[2][i], (uint8_t)(fx_lattice_textures[0][i] + 32)) << i;
    }
}

// The tinted textures hold defined texels in their spare rows too (the environment filler
// reaches them), whatever the heap held before: blocks of their size are filled and freed
// first, so the allocator hands the same dirty memory to the set-up.
TEST(Lattice, TintedTexturesSpareTexelsAreTintedToo)
{
    const size_t block = tex_texels + 2048;
    void *dirty[3];
    for (void *&d : dirty) {
        d = std::malloc(block);
        ASSERT_TRUE(d);
        std::memset(d, 0xA5, block);
    }
    for (void *d : dirty)
        std::free(d);
    lattice_live l;
    ASSERT_EQ(l.result, 0);
    for (int i = tex_size * tex_size; i < tex_texels; i++) {
        ASSERT_EQ(fx_lattice_textures[0][i], 0) << i;
        ASSERT_EQ(fx_lattice_textures[1][i], 16) << i;
        ASSERT_EQ(fx_lattice_textures[2][i], 32) << i;
    }
}

// Every 3000 ticks the path starts again at its first keys; the roll is 0 whatever the track holds.
TEST(Lattice, CameraStartsEveryThreeThousandTicksAtTheFirstKeys)
{
    lattice_live l;
    ASSERT_EQ(l.result, 0);
    for (int k = 0; k < fx_lattice_track.roll_count; k++)
        fx_lattice_track.roll_keys[2 * k + 1] = 100 + k;
    const int32_t *pos = fx_lattice_track.pos_keys, *target = fx_lattice_track.target_keys;
    for (int32_t t : {0, 3000, 6000, 9000, 300000}) {
        SCOPED_TRACE(t);
        frame_at(t);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(fx_lattice_scene.cam_pos[i], -3 * pos[1 + i]);
            EXPECT_EQ(fx_lattice_scene.cam_target[i], target[1 + i]);
        }
        EXPECT_EQ(fx_lattice_scene.cam_angle[2], 0);
    }
    for (int32_t t : {1, 1550, 2999, 4321}) {
        frame_at(t);
        EXPECT_EQ(fx_lattice_scene.cam_angle[2], 0) << t;
    }
    // Percent 50 lands on the key of frame 15, the eighth.
    frame_at(1500);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(fx_lattice_scene.cam_pos[i], -3 * pos[4 * 7 + 1 + i]);
        EXPECT_EQ(fx_lattice_scene.cam_target[i], target[4 * 7 + 1 + i]);
    }
}

TEST(Lattice, CentreBoxOnlySpinsAndTheOthersSwing)
{
    lattice_live l;
    ASSERT_EQ(l.result, 0);
    std::vector<object3d *> b = boxes();
    ASSERT_EQ(b.size(), 31u);
    for (int32_t t : {0, 77, 1234, 2999, 4600}) {
        SCOPED_TRACE(t);
        frame_at(t);
        EXPECT_EQ(b[0]->pos[0], 0);
        EXPECT_EQ(b[0]->pos[1], 0);
        EXPECT_EQ(b[0]->pos[2], 0);
        EXPECT_EQ(b[0]->angle[0], (int32_t)(3.1 * t));
        EXPECT_EQ(b[0]->angle[1], (int32_t)(2.3 * t));
        for (int s : {1, 7, 30}) {
            double x = (s - 36) * 1300;
            int32_t z = (int32_t)(x * std::sin(t / 256.0 + 4.0 * s));
            EXPECT_EQ(b[s]->pos[0], (int32_t)x);
            EXPECT_EQ(b[s]->pos[2], z);
            EXPECT_EQ(b[s]->pos[1], (int32_t)(z * std::cos(t / 256.0)));
            EXPECT_EQ(b[s]->angle[0], (int32_t)(3.1 * (t + 8 * s)));
        }
    }
}

// A row whose mask is 0 at column 319 shows the render alone, whatever the rest of the row holds.
TEST(Lattice, OverlayRowStartingTransparentAddsNothing)
{
    lattice_live l;
    ASSERT_EQ(l.result, 0);
    const int row = 100;
    uint8_t *mask = fx_lattice_overlay_mask + row * frame_width;
    ASSERT_NE(mask[319], 0);
    std::vector<uint8_t> saved(mask, mask + frame_width);
    for (int x = 0; x < frame_width; x++)
        fx_lattice_overlay[row * frame_width + x] = 0x00FF00FF; // a colour the render never makes
    std::vector<uint32_t> with = frame_at(50);
    std::memset(mask, 0, frame_width);
    std::vector<uint32_t> none = frame_at(50);
    std::memcpy(mask, saved.data(), frame_width);
    mask[319] = 0;
    std::vector<uint32_t> cut = frame_at(50);
    for (int x = 0; x < frame_width; x++)
        EXPECT_EQ(cut[row * frame_width + x], none[row * frame_width + x]) << x;
    EXPECT_EQ(with[row * frame_width + 319], 0x00FF00FFu);
    EXPECT_NE(none[row * frame_width + 319], 0x00FF00FFu);
    // Column 0 is never copied, even under a full row of mask.
    std::memset(mask, 1, frame_width);
    std::vector<uint32_t> full = frame_at(50);
    EXPECT_EQ(full[row * frame_width + 1], 0x00FF00FFu);
    EXPECT_EQ(full[row * frame_width + 0], none[row * frame_width + 0]);
}

// Where no face is drawn the frame shows palette entry 0 (black in the built-in palette), and
// the render buffer is empty again after every frame.
TEST(Lattice, EmptyPixelsShowPaletteEntryZero)
{
    lattice_live l;
    ASSERT_EQ(l.result, 0);
    EXPECT_EQ(fx_palettes[0][0] | fx_palettes[0][1] | fx_palettes[0][2], 0);
    std::vector<uint32_t> drawn = frame_at(400);
    for (int i = 0; i < frame_pixels; i++)
        ASSERT_EQ(fx_lattice_render[i], 0) << i;

    std::vector<object3d *> all = objects();
    std::vector<int32_t> faces;
    for (object3d *o : all) {
        faces.push_back(o->nfaces);
        o->nfaces = 0;
    }
    fx_palettes[0][0] = 1, fx_palettes[0][1] = 2, fx_palettes[0][2] = 3;
    std::vector<uint32_t> empty = frame_at(400);
    fx_palettes[0][0] = fx_palettes[0][1] = fx_palettes[0][2] = 0;
    for (size_t i = 0; i < all.size(); i++)
        all[i]->nfaces = faces[i];
    int differs = 0;
    for (int y = 0; y < frame_height; y++)
        for (int x = 0; x < frame_width; x++) {
            if (fx_lattice_overlay_mask[y * frame_width + x] && x > 0)
                continue;
            ASSERT_EQ(empty[y * frame_width + x], 0x010203u) << x << "," << y;
            differs += drawn[y * frame_width + x] != 0;
        }
    EXPECT_GT(differs, frame_pixels / 10); // the lattice fills a good part of the view
}

// Allocations of the effect's own buffers fail one at a time.
int lattice_alloc_calls, lattice_alloc_fail_at;
void *failing_alloc(size_t n)
{
    return lattice_alloc_calls++ == lattice_alloc_fail_at ? nullptr : std::malloc(n);
}

std::vector<uint8_t> cut_copy(const asset_ref &a, uint32_t n)
{
    return std::vector<uint8_t>(a.data, a.data + n);
}

// Any failed step leaves a frame that draws black and a tear-down that releases what was made.
TEST(Lattice, FailedSetUpDrawsBlack)
{
    std::vector<uint8_t> short_cell = cut_copy(mesh_lattice, 200), junk(64, 0x4D);
    const asset_ref short_ref{short_cell.data(), (uint32_t)short_cell.size()};
    const asset_ref junk_ref{junk.data(), (uint32_t)junk.size()};
    struct fail_case {
        const char *what;
        const asset_ref *cell;
        const asset_ref *box;
        int alloc_fail_at;
    };
    const fail_case cases[] = {
        {"track cut short", &short_ref, &mesh_box, -1},
        {"box file broken", &mesh_lattice, &junk_ref, -1},
        {"box file without a box", &mesh_lattice, &mesh_lattice, -1},
        {"overlay", &mesh_lattice, &mesh_box, 0},
        {"overlay mask", &mesh_lattice, &mesh_box, 1},
        {"render buffer", &mesh_lattice, &mesh_box, 2},
    };
    for (const fail_case &c : cases) {
        SCOPED_TRACE(c.what);
        fx_lattice_cell_file = c.cell;
        fx_lattice_box_file = c.box;
        lattice_alloc_calls = 0;
        lattice_alloc_fail_at = c.alloc_fail_at;
        fx_lattice_alloc = failing_alloc;
        EXPECT_EQ(fx_lattice_init(), -1);
        fx_lattice_cell_file = &mesh_lattice;
        fx_lattice_box_file = &mesh_box;
        fx_lattice_alloc = std::malloc;
        std::vector<uint32_t> f = frame_at(1000);
        for (int i = 0; i < frame_pixels; i++)
            ASSERT_EQ(f[i], 0u) << i;
        fx_lattice_free();
    }
    lattice_live l;
    EXPECT_EQ(l.result, 0);
}

} // namespace
