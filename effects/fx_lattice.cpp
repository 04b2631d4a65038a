// Lattice effect: 343 cells sharing one geometry, 31 small boxes, a spline camera and an edge
// overlay, rendered with the 8-bit environment filler and converted through fx_palettes[0].
#include "effects/fx_lattice.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "assets/assets.h"
#include "effects/fx_palettes.h"
#include "engine3d/facelist.h"
#include "engine3d/fix.h"
#include "engine3d/light.h"
#include "engine3d/t3ds.h"
#include "picture/frame.h"
#include "picture/iff.h"
#include "picture/pal.h"

scene fx_lattice_scene;
kf_camera_track fx_lattice_track;
texture *fx_lattice_textures[3];
uint32_t *fx_lattice_overlay;
uint8_t *fx_lattice_overlay_mask;
uint8_t *fx_lattice_render;

const asset_ref *fx_lattice_cell_file = &mesh_lattice;
const asset_ref *fx_lattice_box_file = &mesh_box;
void *(*fx_lattice_alloc)(size_t bytes) = std::malloc;

constexpr int32_t fx_lattice_spacing = 8500;  // world units between cell centres
constexpr int32_t fx_lattice_boxes = 30;      // copies of the small box
constexpr int32_t fx_lattice_box_step = 1300;
constexpr int32_t fx_lattice_box_verts = 23;  // objects with more vertices are cells

// The scene exists (scene_init ran) / every step of the set-up succeeded.
static bool fx_lattice_scene_live;
static bool fx_lattice_ready;

static bool fx_lattice_is_box(const object3d *o)
{
    return o->nverts <= fx_lattice_box_verts;
}

// 342 copies, each made from the one before, at every grid point but the centre.
static bool fx_lattice_make_cells(object3d *cell)
{
    object3d *prev = cell;
    for (int i = 0; i < 7; i++)
        for (int j = 0; j < 7; j++)
            for (int k = 0; k < 7; k++) {
                if (i == 3 && j == 3 && k == 3)
                    continue;
                object3d *c = scene_clone_object(&fx_lattice_scene, prev);
                if (!c)
                    return false;
                c->pos[0] = (i - 3) * fx_lattice_spacing;
                c->pos[1] = (j - 3) * fx_lattice_spacing;
                c->pos[2] = (k - 3) * fx_lattice_spacing;
                prev = c;
            }
    return true;
}

static bool fx_lattice_make_boxes()
{
    scene_rewind(&fx_lattice_scene);
    object3d *box;
    while ((box = scene_next_object(&fx_lattice_scene)) && !fx_lattice_is_box(box)) {
    }
    if (!box)
        return false;
    for (int c = 0; c < fx_lattice_boxes; c++) {
        object3d *copy = scene_clone_object(&fx_lattice_scene, box);
        if (!copy)
            return false;
        copy->pos[0] = (c - 35) * fx_lattice_box_step;
    }
    return true;
}

// Overlay picture and mask; texture [0] from the envmap (its palette into fx_palettes[0]),
// [1] and [2] the same picture moved to the second and third tinted ramps.
static bool fx_lattice_pictures()
{
    fx_lattice_overlay = (uint32_t *)fx_lattice_alloc(frame_bytes);
    fx_lattice_overlay_mask = (uint8_t *)fx_lattice_alloc(frame_pixels);
    if (!fx_lattice_overlay || !fx_lattice_overlay_mask)
        return false;
    std::memset(fx_lattice_overlay_mask, 0, frame_pixels);
    iff_decode(pic_lattice_overlay, fx_lattice_overlay_mask, fx_palettes[0]);
    pal_convert(fx_lattice_overlay_mask, fx_palettes[0], fx_lattice_overlay, frame_pixels);

    fx_lattice_textures[0] = tex_from_iff(pic_envmap, fx_palettes[0]);
    fx_lattice_textures[1] = tex_alloc(8);
    fx_lattice_textures[2] = tex_alloc(8);
    if (!fx_lattice_textures[0] || !fx_lattice_textures[1] || !fx_lattice_textures[2])
        return false;
    // The spare texels too: the environment filler can reach rows past 255, and a texture
    // left undefined there would draw whatever the heap held.
    for (int i = 0; i < tex_texels; i++) {
        fx_lattice_textures[1][i] = (uint8_t)(fx_lattice_textures[0][i] + 16);
        fx_lattice_textures[2][i] = (uint8_t)(fx_lattice_textures[0][i] + 32);
    }
    return true;
}

int32_t fx_lattice_init()
{
    fx_lattice_ready = false;
    if (scene_init(&fx_lattice_scene))
        return -1;
    fx_lattice_scene_live = true;
    if (t3ds_load_camera_track(*fx_lattice_cell_file, "Camera01", &fx_lattice_track))
        return -1;
    if (!fx_lattice_pictures())
        return -1;

    if (t3ds_load_meshes(*fx_lattice_cell_file, &fx_lattice_scene))
        return -1;
    object3d *cell = scene_next_object(&fx_lattice_scene);
    if (!cell || !fx_lattice_make_cells(cell))
        return -1;
    if (t3ds_load_meshes(*fx_lattice_box_file, &fx_lattice_scene) || !fx_lattice_make_boxes())
        return -1;

    // Cells alternate between the first two tints by their place in the list; boxes take the third.
    scene_rewind(&fx_lattice_scene);
    int32_t index = 0;
    for (object3d *o; (o = scene_next_object(&fx_lattice_scene)); index++) {
        if (!o->normals && obj_make_normals(o))
            return -1;
        o->mode = 8;
        if (fx_lattice_is_box(o))
            o->tex[2] = fx_lattice_textures[2];
        else
            o->tex[2] = fx_lattice_textures[index & 1 ? 0 : 1];
    }

    poly_set_screen(frame_width, frame_height, 8);
    fx_lattice_render = (uint8_t *)fx_lattice_alloc(frame_pixels);
    if (!fx_lattice_render)
        return -1;
    std::memset(fx_lattice_render, 0, frame_pixels);
    poly_target = fx_lattice_render;
    fx_lattice_ready = true;
    return 0;
}

// Box s swings in y and z by up to its distance from the origin; neighbours are 4 radians
// apart in phase, and the box at the origin only spins.
static void fx_lattice_swing(int32_t t)
{
    scene_rewind(&fx_lattice_scene);
    int32_t s = 0;
    for (object3d *o; (o = scene_next_object(&fx_lattice_scene));) {
        if (!fx_lattice_is_box(o))
            continue;
        double x = o->pos[0];
        o->angle[0] = fix_trunc(3.1 * ((double)t + 8.0 * s));
        o->angle[1] = fix_trunc(2.3 * t);
        o->pos[2] = fix_trunc(x * std::sin(t / 256.0 + 4.0 * s));
        o->pos[1] = fix_trunc(o->pos[2] * std::cos(t / 256.0));
        s++;
    }
}

// Each row from the right edge leftwards while the mask is set; column 0 never.
static void fx_lattice_lay_overlay(uint32_t *frame)
{
    for (int y = 0; y < frame_height; y++) {
        const uint8_t *mask = fx_lattice_overlay_mask + y * frame_width;
        const uint32_t *src = fx_lattice_overlay + y * frame_width;
        uint32_t *dst = frame + y * frame_width;
        for (int x = frame_width - 1; x >= 1 && mask[x]; x--)
            dst[x] = src[x];
    }
}

void fx_lattice_frame(uint32_t *frame, int32_t t)
{
    if (!fx_lattice_ready) {
        std::memset(frame, 0, frame_bytes);
        return;
    }
    poly_target = fx_lattice_render;
    // The path repeats every 3000 ticks: one animation frame every 100 ticks over 0..30.
    kf_camera_eval(&fx_lattice_scene, &fx_lattice_track, (double)(t % 3000) * (1.0 / 30));
    fx_lattice_scene.cam_angle[2] = 0;
    // The camera flies the position path mirrored through the origin and scaled by three
    // (wrapping as 32-bit integers); the target stays as evaluated.
    for (int i = 0; i < 3; i++)
        fx_lattice_scene.cam_pos[i] = (int32_t)((uint32_t)fx_lattice_scene.cam_pos[i] * (uint32_t)-3);
    fx_lattice_swing(t);
    scene_render(&fx_lattice_scene);
    pal_convert(fx_lattice_render, fx_palettes[0], frame, frame_pixels);
    std::memset(fx_lattice_render, 0, frame_pixels);
    fx_lattice_lay_overlay(frame);
}

void fx_lattice_free()
{
    fx_lattice_ready = false;
    tex_free(fx_lattice_textures[1]);
    tex_free(fx_lattice_textures[0]);
    tex_free(fx_lattice_textures[2]);
    std::free(fx_lattice_render);
    std::free(fx_lattice_overlay);
    std::free(fx_lattice_overlay_mask);
    fx_lattice_textures[0] = fx_lattice_textures[1] = fx_lattice_textures[2] = nullptr;
    fx_lattice_render = nullptr;
    fx_lattice_overlay = nullptr;
    fx_lattice_overlay_mask = nullptr;
    if (fx_lattice_scene_live) {
        scene_free_objects(&fx_lattice_scene);
        scene_free(&fx_lattice_scene);
        fx_lattice_scene_live = false;
    }
    // The key arrays go with the effect, so a second set-up does not lose the first ones.
    std::free(fx_lattice_track.pos_keys);
    std::free(fx_lattice_track.roll_keys);
    std::free(fx_lattice_track.target_keys);
    fx_lattice_track = kf_camera_track{};
}
