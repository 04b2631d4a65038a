// Bounce effect: two two-sided meshes in mode 140 (main texture keyed at texel 0, environment
// texture added as light) through a shaded palette, laid over a background in rows 0 to 154.
#include "effects/fx_bounce.h"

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

scene fx_bounce_scene;
object3d *fx_bounce_ball;
texture *fx_bounce_front;
texture *fx_bounce_back;
texture *fx_bounce_env;
uint8_t fx_bounce_palette[768];
uint32_t *fx_bounce_bg1;
uint32_t *fx_bounce_bg2;
// Palette indices written by the polygon drawer through poly_target. Index 0 means no polygon was
// drawn there, so the background shows.
uint8_t *fx_bounce_render;
uint32_t *fx_bounce_colour;

const asset_ref *fx_bounce_ball_file = &mesh_bounce_ball;
const asset_ref *fx_bounce_hopper_file = &mesh_bounce_hopper;
void *(*fx_bounce_alloc)(size_t bytes) = std::malloc;

constexpr double fx_bounce_pi = 3.14159265358979323846;
constexpr int32_t fx_bounce_rest = 539;          // first tick of the resting ball
constexpr int32_t fx_bounce_shown = 155 * frame_width; // pixels of rows 0 to 154
constexpr int32_t fx_bounce_render_bytes = 2 * frame_pixels;

// Set only after scene_init succeeds, so fx_bounce_free tears down only a scene that exists.
static bool fx_bounce_scene_live;
static bool fx_bounce_ready;

// The hop index q counts 155-tick hops, and p runs from -77 to 77 inside each hop. Each hop's
// height above 420 is scaled by (539 - 155q) / 539. At t = 155, q = 1 and p = 0, so the value is
// 7707 * 384 / 539 + 420, about 5910. The peaks fall at t = 155q.
int32_t fx_bounce_height(int32_t t)
{
    if (t >= fx_bounce_rest)
        return 420;
    int32_t q = (t + 77) / 155, p = (t + 77) % 155 - 77;
    return fix_trunc((7707 - 1.3 * p * p) * (539.0 - 155.0 * q) * (1.0 / 539) + 420);
}

// Both backgrounds, each through its own palette.
static bool fx_bounce_backgrounds()
{
    // On failure, a buffer that was allocated stays in its global until fx_bounce_free releases
    // it.
    fx_bounce_bg1 = (uint32_t *)fx_bounce_alloc(frame_bytes);
    fx_bounce_bg2 = (uint32_t *)fx_bounce_alloc(frame_bytes);
    uint8_t *pic = (uint8_t *)fx_bounce_alloc(frame_pixels);
    if (!fx_bounce_bg1 || !fx_bounce_bg2 || !pic) {
        std::free(pic);
        return false;
    }
    std::memset(pic, 0, frame_pixels);
    // Both decodes write fx_palettes[0], which fx_bounce_textures later overwrites with the shaded
    // palette. This is why fx_bounce_backgrounds must run first.
    iff_decode(pic_bounce_bg1, pic, fx_palettes[0]);
    pal_convert(pic, fx_palettes[0], fx_bounce_bg1, frame_pixels);
    iff_decode(pic_bounce_bg2, pic, fx_palettes[0]);
    pal_convert(pic, fx_palettes[0], fx_bounce_bg2, frame_pixels);
    std::free(pic);
    return true;
}

// The textures and the shaded palette: entry 16s + c is the front picture's colour 4s lit by
// the environment picture's entry c; both mesh textures remapped to the groups' first entries.
static bool fx_bounce_textures()
{
    fx_bounce_env = tex_from_iff(pic_envmap, fx_palettes[1]);
    fx_bounce_back = tex_from_iff(pic_bounce_back, fx_palettes[2]);
    if (!fx_bounce_env || !fx_bounce_back)
        return false;
    // The back texture is shaded before the front picture is decoded, and that decode writes its
    // palette into fx_palettes[2]. shade_palette below reads fx_palettes[2].
    shade_texture(fx_bounce_back, 16, 4);
    fx_bounce_front = tex_from_iff(pic_bounce_front, fx_palettes[2]);
    if (!fx_bounce_front)
        return false;
    shade_palette(fx_palettes[1], fx_palettes[2], fx_palettes[0], 16, 4);
    shade_texture(fx_bounce_front, 16, 4);
    // A private copy, so later writes to the shared fx_palettes[0] do not change this effect's
    // colours.
    std::memcpy(fx_bounce_palette, fx_palettes[0], sizeof fx_bounce_palette);
    return true;
}

int32_t fx_bounce_init()
{
    fx_bounce_ready = false;
    if (scene_init(&fx_bounce_scene))
        return -1;
    fx_bounce_scene_live = true;
    fx_bounce_scene.cam_pos[2] = 16000;
    fx_bounce_scene.cam_target[1] = 1000;
    poly_set_screen(frame_width, frame_height, 8);

    if (t3ds_load_meshes(*fx_bounce_ball_file, &fx_bounce_scene))
        return -1;
    // The ball is the first object, taken before the hopper's meshes join the scene.
    scene_rewind(&fx_bounce_scene);
    fx_bounce_ball = scene_next_object(&fx_bounce_scene);
    if (t3ds_load_meshes(*fx_bounce_hopper_file, &fx_bounce_scene))
        return -1;
    if (!fx_bounce_backgrounds() || !fx_bounce_textures())
        return -1;

    scene_rewind(&fx_bounce_scene);
    for (object3d *o; (o = scene_next_object(&fx_bounce_scene));) {
        if (!o->normals && obj_make_normals(o))
            return -1;
        // Mode 140 reads mapping coordinates: a mesh without them cannot be drawn.
        if (!o->uv)
            return -1;
        o->mode = 140;
        o->tex[0] = fx_bounce_front;
        o->tex[1] = fx_bounce_back;
        o->tex[2] = fx_bounce_env;
        o->pos[0] = 890;
        // Sets the v coordinate to 0 for every 24th vertex from 12 on, at most 14 of them, and
        // never past nverts.
        if (o == fx_bounce_ball)
            for (int32_t k = 12; k < 12 + 24 * 14 && k < o->nverts; k += 24)
                o->uv[2 * k + 1] = 0;
    }
    // Null when the ball file gave no object.
    if (!fx_bounce_ball)
        return -1;

    fx_bounce_render = (uint8_t *)fx_bounce_alloc(fx_bounce_render_bytes);
    if (!fx_bounce_render)
        return -1;
    fx_bounce_colour = (uint32_t *)fx_bounce_alloc(frame_bytes);
    if (!fx_bounce_colour)
        return -1;
    // The renderer draws into this buffer. Another effect that moves poly_target must not share
    // the frame calls with this one.
    poly_target = fx_bounce_render;
    fx_bounce_ready = true;
    return 0;
}

// The ball wobbles 23 units about a tilt of 53 as it spins; the hopper waits out of the
// picture until the ball rests, then hops every 64 ticks.
static void fx_bounce_move(int32_t t)
{
    int32_t h = fx_bounce_height(t);
    scene_rewind(&fx_bounce_scene);
    for (object3d *o; (o = scene_next_object(&fx_bounce_scene));) {
        if (o == fx_bounce_ball) {
            // One wobble cycle lasts 256 ticks.
            double a = t * fx_bounce_pi / 128;
            o->angle[1] = fix_trunc(2.1 * t);
            o->angle[2] = fix_trunc(23 * std::sin(a));
            o->angle[0] = fix_trunc(23 * std::cos(a) + 53);
            o->pos[1] = h;
        } else if (t < fx_bounce_rest) {
            // Before the rest tick the hopper is held at height 8000.
            o->pos[1] = 8000;
        } else {
            o->pos[1] = fix_trunc(std::fabs(760 * std::sin(t * fx_bounce_pi / 64)) + 1750);
            // The multiply is unsigned, so a large t wraps instead of overflowing a signed value.
            o->angle[2] = (int32_t)(3u * (uint32_t)t);
            o->angle[1] = t;
        }
    }
}

void fx_bounce_frame(uint32_t *frame, int32_t t)
{
    if (!fx_bounce_ready) {
        std::memset(frame, 0, frame_bytes);
        return;
    }
    fx_bounce_move(t);
    // Only the first frame_pixels bytes of the render buffer are cleared, and only those are
    // converted.
    std::memset(poly_target, 0, frame_pixels);
    scene_render(&fx_bounce_scene);
    pal_convert(fx_bounce_render, fx_bounce_palette, fx_bounce_colour, frame_pixels);
    // The second background replaces the first from the tick the ball comes to rest.
    std::memcpy(frame, t < fx_bounce_rest ? fx_bounce_bg1 : fx_bounce_bg2, frame_bytes);
    // Only rows 0 to 154 take rendered pixels. Rows below show the background even where polygons
    // were drawn.
    for (int32_t p = 0; p < fx_bounce_shown; p++)
        if (fx_bounce_render[p])
            frame[p] = fx_bounce_colour[p];
}

void fx_bounce_free()
{
    // Cleared first, so a frame call after this draws black instead of reading freed buffers.
    fx_bounce_ready = false;
    if (fx_bounce_scene_live) {
        scene_free_objects(&fx_bounce_scene);
        scene_free(&fx_bounce_scene);
        fx_bounce_scene_live = false;
    }
    fx_bounce_ball = nullptr;
    std::free(fx_bounce_bg1);
    std::free(fx_bounce_bg2);
    std::free(fx_bounce_render);
    std::free(fx_bounce_colour);
    tex_free(fx_bounce_env);
    tex_free(fx_bounce_back);
    tex_free(fx_bounce_front);
    // Nulling the pointers lets a second free, or a new init, run without freeing anything twice.
    fx_bounce_bg1 = fx_bounce_bg2 = fx_bounce_colour = nullptr;
    fx_bounce_render = nullptr;
    fx_bounce_env = fx_bounce_back = fx_bounce_front = nullptr;
}
