// Orbit effect: 33 environment-mapped objects circling the screen's centre, z-buffered against
// an animated background whose non-black pixels stand at a fixed depth.
#include "effects/fx_orbit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "assets/assets.h"
#include "effects/frameanim.h"
#include "effects/fx_palettes.h"
#include "engine3d/facelist.h"
#include "engine3d/fix.h"
#include "engine3d/light.h"
#include "engine3d/t3ds.h"
#include "engine3d/transform.h"
#include "picture/frame.h"
#include "picture/iff.h"
#include "picture/pal.h"

scene fx_orbit_scene;
uint32_t *fx_orbit_overlay;
texture *fx_orbit_textures[3];
bool fx_orbit_ready;

static bool fx_orbit_scene_live;   // scene_init succeeded, so scene_free is owed

constexpr int32_t fx_orbit_frames = 51;   // background frames, 3 ticks each

// The three colour variants of the sphere map: [2] as stored, [1] red and blue exchanged,
// [0] (R, G, B) turned into (G, B, R). The swaps work on fx_palettes[0] in place.
static void fx_orbit_make_textures()
{
    uint8_t *pal = fx_palettes[0];
    texture *src = tex_from_iff(pic_orbit_envmap, pal);
    for (int k = 2; k >= 0; k--) {
        if (k == 1)
            for (int i = 0; i < 256; i++)
                std::swap(pal[3 * i], pal[3 * i + 2]);
        if (k == 0)
            for (int i = 0; i < 256; i++)
                std::swap(pal[3 * i], pal[3 * i + 1]);
        fx_orbit_textures[k] = tex_alloc(32);
        if (src && fx_orbit_textures[k]) {
            uint32_t *texels = (uint32_t *)fx_orbit_textures[k];
            pal_convert(src, pal, texels, tex_size * tex_size);
            // The spare texels that rounding may reach read black, not leftover heap.
            std::memset(texels + tex_size * tex_size, 0, tex_spare * 4);
        }
    }
    tex_free(src);
    if (!src) {
        // Nothing to sample: the textures are of no use and the scene is not drawn.
        for (texture *&tex : fx_orbit_textures) {
            tex_free(tex);
            tex = nullptr;
        }
    }
}

// The first three objects each get a chain of copies appended to the list; a failed copy
// ends its chain.
static void fx_orbit_make_copies()
{
    scene_rewind(&fx_orbit_scene);
    object3d *first[3] = {};
    for (object3d *&o : first)
        o = scene_next_object(&fx_orbit_scene);
    for (object3d *o : first) {
        const object3d *from = o;
        for (int k = 0; k < fx_orbit_copies && from; k++)
            from = scene_clone_object(&fx_orbit_scene, from);
    }
}

// Normals, mode and texture of every object; false when normals cannot be made.
static bool fx_orbit_dress_objects()
{
    scene_rewind(&fx_orbit_scene);
    int32_t i = 0;
    for (object3d *o; (o = scene_next_object(&fx_orbit_scene)); i++) {
        if (!o->normals && obj_make_normals(o))
            return false;
        o->mode = 8;
        o->tex[2] = fx_orbit_textures[i % 3];
    }
    return true;
}

void fx_orbit_init()
{
    fx_orbit_ready = false;
    fx_orbit_scene_live = scene_init(&fx_orbit_scene) == 0;
    if (!fx_orbit_scene_live)
        return;
    fx_orbit_scene.cam_pos[1] = -9000;
    fx_orbit_scene.cam_pos[2] = 40000;

    fx_orbit_overlay = (uint32_t *)std::malloc(frame_bytes);
    uint8_t *pic = (uint8_t *)std::malloc(frame_pixels);
    bool overlay_made = fx_orbit_overlay && pic;
    if (overlay_made) {
        iff_decode(pic_orbit_overlay, pic, fx_palettes[0]);
        pal_convert(pic, fx_palettes[0], fx_orbit_overlay, frame_pixels);
    }
    std::free(pic);

    fx_orbit_make_textures();

    if (t3ds_load_meshes(mesh_orbit, &fx_orbit_scene))
        return;
    fx_orbit_make_copies();
    if (!fx_orbit_dress_objects())
        return;

    poly_set_screen(frame_width, frame_height, 32);
    poly_zbuffer_enable(1);
    fx_orbit_ready = fx_orbit_overlay && fx_orbit_textures[0] && fx_orbit_textures[1] &&
                     fx_orbit_textures[2] && poly_zbuffer && overlay_made;
}

// Frame (t / 3) mod 51 of the animation, doubled to the full frame; rows 0, 238 and 239 black.
void fx_orbit_background(uint32_t *frame, int32_t t)
{
    frameanim_decode((uint32_t)(t / 3 % fx_orbit_frames), anim_orbit_bg.data, frame);
    std::memset(frame, 0, frame_width * 4);
    std::memset(frame + (frame_height - 2) * frame_width, 0, 2 * frame_width * 4);
}

// A non-black background pixel stands at depth 40000; a black one is infinitely far.
void fx_orbit_prefill(const uint32_t *frame)
{
    for (int i = 0; i < frame_pixels; i++)
        poly_zbuffer[i] = frame[i] ? fx_orbit_bg_depth : 0xFFFFFFFFu;
}

// Angles and positions of every object from t alone; the spin divides by the object count.
void fx_orbit_place(int32_t t)
{
    double r = 2500.0 * std::sin(0.02 * t + 76800.0) + 9400.0;
    int32_t n = fx_orbit_scene.count;
    scene_rewind(&fx_orbit_scene);
    int32_t i = 0;
    for (object3d *o; (o = scene_next_object(&fx_orbit_scene)); i++) {
        int32_t q = (int32_t)((int64_t)(i + 2) * t / n);
        o->angle[0] = fix_trunc(3.1 * q);
        o->angle[1] = fix_trunc(2.3 * t);
        double a = 0.0078125 * t + i;
        o->pos[0] = fix_trunc(r * std::cos(a));
        o->pos[2] = fix_trunc(r * std::sin(a));
        o->pos[1] = fix_trunc(900.0 * std::cos(0.03125 * t + 4.4 * i));
    }
}

// Left runs from column 0 in rows 3..239 and right runs from column 319 (never column 0) in
// rows 200..239, each up to the first transparent (0) pixel.
void fx_orbit_lay_overlay(uint32_t *frame)
{
    for (int y = 3; y < frame_height; y++) {
        const uint32_t *src = fx_orbit_overlay + y * frame_width;
        uint32_t *dst = frame + y * frame_width;
        for (int x = 0; x < frame_width && src[x]; x++)
            dst[x] = src[x];
    }
    for (int y = 200; y < frame_height; y++) {
        const uint32_t *src = fx_orbit_overlay + y * frame_width;
        uint32_t *dst = frame + y * frame_width;
        for (int x = frame_width - 1; x >= 1 && src[x]; x--)
            dst[x] = src[x];
    }
}

void fx_orbit_frame(uint32_t *frame, int32_t t)
{
    if (!fx_orbit_ready) {
        std::memset(frame, 0, frame_bytes);
        return;
    }
    fx_orbit_background(frame, t);
    poly_target = frame;
    fx_orbit_prefill(frame);
    fx_orbit_place(t);
    scene_render(&fx_orbit_scene);
    fx_orbit_lay_overlay(frame);
}

void fx_orbit_free()
{
    fx_orbit_ready = false;
    for (texture *&tex : fx_orbit_textures) {
        tex_free(tex);
        tex = nullptr;
    }
    std::free(fx_orbit_overlay);
    fx_orbit_overlay = nullptr;
    if (fx_orbit_scene_live) {
        scene_free_objects(&fx_orbit_scene);
        scene_free(&fx_orbit_scene);
        fx_orbit_scene_live = false;
    }
}
