// Shadow effect: three passes over the same objects (the caster's silhouette from the light
// into a texture, every object flattened onto the wall, the camera's view with the receiver
// shaded through that texture), composed over the title picture.
#include "effects/fx_shadow.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "assets/assets.h"
#include "effects/fx_palettes.h"
#include "engine3d/facelist.h"
#include "engine3d/fix.h"
#include "engine3d/light.h"
#include "engine3d/t3ds.h"
#include "engine3d/transform.h"
#include "picture/frame.h"
#include "picture/iff.h"
#include "picture/pal.h"

scene fx_shadow_scene;
scene fx_shadow_light_scene;
object3d *fx_shadow_light;
texture *fx_shadow_texture_block;
texture *fx_shadow_texture;
uint32_t *fx_shadow_background;
uint8_t *fx_shadow_render;
uint8_t *fx_shadow_wall;
bool fx_shadow_ready;

static bool fx_shadow_scene_live;        // scene_init succeeded on fx_shadow_scene
static bool fx_shadow_light_scene_live;  // and on fx_shadow_light_scene
static int32_t fx_shadow_lpos[3];        // this frame's light position

constexpr double fx_shadow_two_pi = 6.283185307179586;
constexpr int32_t fx_shadow_tex_bytes = tex_size * tex_size;   // 8-bit shadow texture
constexpr int32_t fx_shadow_wall_z = -10000;                    // the plane shadows fall on

// Title picture with row 0 black, and the palette: pic_shadow_pal's lit ramp in 0..127, the
// same colours divided by 3 in 128..255.
static bool fx_shadow_load_pictures()
{
    uint8_t *pic = (uint8_t *)std::malloc(frame_pixels);
    fx_shadow_background = (uint32_t *)std::malloc(frame_bytes);
    bool made = pic && fx_shadow_background;
    if (made) {
        iff_decode(pic_title, pic, fx_palettes[0]);
        pal_convert(pic, fx_palettes[0], fx_shadow_background, frame_pixels);
        std::memset(fx_shadow_background, 0, frame_width * 4);
        iff_decode(pic_shadow_pal, pic, fx_palettes[0]);
    }
    std::free(pic);
    for (int k = 0; k < 384; k++)
        fx_palettes[0][384 + k] = fx_palettes[0][k] / 3;
    return made;
}

// Three 64 KB blocks of one 24-bit texture allocation, all zero; the texture is the middle
// one, so strayed look-ups read lit texels. (The rasteriser clamps texel indices to the
// texture and its spare texels, which end inside the block after it.)
static bool fx_shadow_make_texture()
{
    fx_shadow_texture_block = tex_alloc(24);
    if (!fx_shadow_texture_block)
        return false;
    std::memset(fx_shadow_texture_block, 0, 3 * fx_shadow_guard);
    fx_shadow_texture = fx_shadow_texture_block + fx_shadow_guard;
    return true;
}

// Normals, a zeroed uv array where there is none, the texture, the rest height, and a place
// in the light's scene for all but the marker.
static bool fx_shadow_dress_objects()
{
    scene_rewind(&fx_shadow_scene);
    for (object3d *o; (o = scene_next_object(&fx_shadow_scene));) {
        if (!o->normals && obj_make_normals(o))
            return false;
        if (!o->uv) {
            // Zeroed: a receiver's mapping is read before the light first sees it.
            o->uv = (int32_t *)scene_mem_alloc((size_t)o->nverts * 2 * sizeof(int32_t));
            if (!o->uv)
                return false;
            std::memset(o->uv, 0, (size_t)o->nverts * 2 * sizeof(int32_t));
        }
        o->tex[0] = fx_shadow_texture;
        o->pos[1] = -2000;
        if (o != fx_shadow_light)
            scene_add_object(&fx_shadow_light_scene, o);
    }
    return true;
}

void fx_shadow_init()
{
    fx_shadow_ready = false;
    fx_shadow_scene_live = scene_init(&fx_shadow_scene) == 0;
    fx_shadow_light_scene_live = scene_init(&fx_shadow_light_scene) == 0;
    if (!fx_shadow_scene_live || !fx_shadow_light_scene_live)
        return;
    fx_shadow_scene.cam_pos[2] = 74000;

    bool pictures = fx_shadow_load_pictures();
    bool texture = fx_shadow_make_texture();

    if (t3ds_load_meshes(mesh_box, &fx_shadow_scene))
        return;
    scene_rewind(&fx_shadow_scene);
    fx_shadow_light = scene_next_object(&fx_shadow_scene);
    if (t3ds_load_meshes(mesh_shadow_receiver, &fx_shadow_scene))
        return;
    scene_rewind(&fx_shadow_scene);
    for (object3d *o; (o = scene_next_object(&fx_shadow_scene));)
        if (o != fx_shadow_light)
            o->name[0] = '$';
    if (t3ds_load_meshes(mesh_shadow_caster, &fx_shadow_scene))
        return;
    if (!fx_shadow_dress_objects())
        return;

    fx_shadow_render = (uint8_t *)std::calloc(frame_pixels, 1);
    fx_shadow_wall = (uint8_t *)std::calloc(frame_pixels, 1);
    if (!fx_shadow_render || !fx_shadow_wall)
        return;
    poly_target = fx_shadow_render;
    poly_set_screen(frame_width, frame_height, 8);
    fx_shadow_ready = pictures && texture && fx_shadow_light;
}

void fx_shadow_place(double t)
{
    double a = t * fx_shadow_two_pi / 740;
    fx_shadow_lpos[0] = fix_trunc(12000 * std::sin(a) + 13000);
    fx_shadow_lpos[1] = fix_trunc(10000 * std::cos(a) + 11000);
    fx_shadow_lpos[2] = 80000;
    for (int c = 0; c < 3; c++) {
        fx_shadow_light_scene.cam_target[c] = 0;
        fx_shadow_light_scene.cam_pos[c] = fx_shadow_lpos[c];
        fx_shadow_light->pos[c] = fx_shadow_lpos[c];
    }
    light_set_pos(fx_shadow_lpos[0], fx_shadow_lpos[1], fx_shadow_lpos[2]);

    scene_rewind(&fx_shadow_scene);
    for (object3d *o; (o = scene_next_object(&fx_shadow_scene));) {
        if (fx_shadow_is_receiver(o)) {
            o->angle[2] = fix_trunc(0.8 * t);
            o->angle[1] = fix_trunc(110 * std::cos(t * fx_shadow_two_pi / 400));
            o->pos[1] = t < 128 ? fix_trunc((127 - t) * 400 - 2000) : -2000;
            o->pos[2] = 1000;
            continue;
        }
        if (o != fx_shadow_light) {
            o->pos[0] = fix_trunc(1600 * std::cos(t * fx_shadow_two_pi / 310) + 6000);
            o->pos[1] = fix_trunc(1800 * std::cos(t * fx_shadow_two_pi / 290) + 4000);
            o->pos[2] = fix_trunc(5000 * std::cos(t * fx_shadow_two_pi / 270) + 32000);
            if (t < 256) {
                o->pos[1] = fix_trunc(o->pos[1] - (255 - t) * 200);
                o->pos[0] = fix_trunc(o->pos[0] - (255 - t) * 200);
            }
        }
        o->angle[2] = fix_trunc(0.8 * t);
        o->angle[0] = fix_trunc(1.1 * t);
        o->angle[1] = 80;
    }
}

// Culls the scene; when the cull has no memory the list is emptied and the marks stay.
static void fx_shadow_cull(scene *s)
{
    if (scene_cull(s))
        facelist_clear();
}

// The light's view: the casters' silhouettes into the shadow texture as index 128, and each
// receiver's mapping taken from where the light sees its vertices.
void fx_shadow_texture_pass()
{
    std::memset(fx_shadow_texture, 0, fx_shadow_tex_bytes);
    poly_target = fx_shadow_texture;
    poly_set_screen(tex_size, tex_size, 8);
    light_set_range(fx_shadow_shaded, 1);
    fx_shadow_cull(&fx_shadow_light_scene);
    for (scene_node *node = *fx_shadow_light_scene.head; node; node = node->next) {
        object3d *o = node->object;
        if (o->depth == obj_culled)
            continue;
        o->mode = 1;
        obj_rotate(o);
        scene_transform_object(&fx_shadow_light_scene, o);
        if (fx_shadow_is_receiver(o))
            std::memcpy(o->uv, o->screen_verts, (size_t)o->nverts * 2 * sizeof(int32_t));
        else
            facelist_add(o);
    }
    facelist_draw();
}

// Every object the light sees, flattened onto the wall in colour 1. The list still holds
// the silhouette pass's faces, which now draw from the wall positions too.
void fx_shadow_wall_pass()
{
    poly_set_screen(frame_width, frame_height, 8);
    poly_target = fx_shadow_wall;
    light_set_range(1, 1);
    for (scene_node *node = *fx_shadow_scene.head; node; node = node->next) {
        object3d *o = node->object;
        if (o->depth == obj_culled)
            continue;
        o->mode = 1;
        obj_rotate(o);
        fx_shadow_project(&fx_shadow_scene, o);
        if (o != fx_shadow_light)
            facelist_add(o);
    }
    facelist_draw();
}

// The camera's view: receivers textured by the shadow map plus Gouraud light (1..127 lit,
// 129..255 shadowed), everything else Gouraud.
void fx_shadow_main_pass()
{
    poly_target = fx_shadow_render;
    light_set_range(1, 127);
    fx_shadow_cull(&fx_shadow_scene);
    for (scene_node *node = *fx_shadow_scene.head; node; node = node->next) {
        object3d *o = node->object;
        if (o->depth == obj_culled)
            continue;
        o->mode = fx_shadow_is_receiver(o) ? 6 : 2;
        obj_rotate(o);
        scene_transform_object(&fx_shadow_scene, o);
        facelist_add(o);
    }
    facelist_draw();
}

void fx_shadow_compose(uint32_t *frame)
{
    // The palette's colours by index, converted as a picture would be; then one pass picks
    // the rendered colour, the darkened wall or the background.
    uint8_t indices[256];
    for (int i = 0; i < 256; i++)
        indices[i] = (uint8_t)i;
    uint32_t colour[256];
    pal_convert(indices, fx_palettes[0], colour, 256);
    const uint8_t *render = fx_shadow_render, *wall = fx_shadow_wall;
    const uint32_t *back = fx_shadow_background;
    for (int p = 0; p < frame_pixels; p++) {
        uint8_t r = render[p];
        if (r)
            frame[p] = colour[r];
        else
            frame[p] = wall[p] ? (back[p] >> 1) & 0x7F7F7F7F : back[p];
    }
}

void fx_shadow_frame(uint32_t *frame, double t)
{
    if (!fx_shadow_ready) {
        std::memset(frame, 0, frame_bytes);
        return;
    }
    fx_shadow_place(t);
    fx_shadow_texture_pass();
    fx_shadow_wall_pass();
    fx_shadow_main_pass();
    fx_shadow_compose(frame);
    std::memset(fx_shadow_render, 0, frame_pixels);
    std::memset(fx_shadow_wall, 0, frame_pixels);
}

// Moves each rotated vertex along the ray from the light to the wall plane z = -10000, then
// projects it as the engine does, with every vertex at the wall's depth. The view's camera
// looks straight down -z, so its rotation is left out.
void fx_shadow_project(scene *view, object3d *object)
{
    const int32_t *L = fx_shadow_lpos;
    const int32_t *E = view->cam_pos;
    double W = poly_width, H = poly_height, F = view->cam_focal;
    double D = std::fmax(1.0, (double)E[2] - fx_shadow_wall_z);
    double s_top = (double)L[2] - fx_shadow_wall_z;
    int32_t *v = object->cam_verts;
    int32_t *scr = object->screen_verts;
    for (int32_t k = 0; k < object->nverts; k++, v += 3, scr += 2) {
        int64_t x = (int64_t)v[0] + object->pos[0];
        int64_t y = (int64_t)v[1] + object->pos[1];
        int64_t z = (int64_t)v[2] + object->pos[2];
        int64_t dz = (int64_t)L[2] - z;
        double s = s_top / (double)(dz < 1 ? 1 : dz);
        x = fix_trunc(L[0] + s * (double)(x - L[0]));
        y = fix_trunc(L[1] + s * (double)(y - L[1]));
        v[0] = vec_sub_wrap((int32_t)x, E[0]);
        v[1] = vec_sub_wrap((int32_t)y, E[1]);
        v[2] = vec_sub_wrap((int32_t)z, E[2]);
        scr[0] = fix_trunc(W * 128 + 384 * W * v[0] / D);
        scr[1] = fix_trunc(H * 128 - 2 * H * F * v[1] / D);
    }
}

void fx_shadow_free()
{
    fx_shadow_ready = false;
    tex_free(fx_shadow_texture_block);
    fx_shadow_texture_block = nullptr;
    fx_shadow_texture = nullptr;
    std::free(fx_shadow_render);
    std::free(fx_shadow_wall);
    std::free(fx_shadow_background);
    fx_shadow_render = fx_shadow_wall = nullptr;
    fx_shadow_background = nullptr;
    if (fx_shadow_scene_live)
        scene_free_objects(&fx_shadow_scene);
    if (fx_shadow_light_scene_live)
        scene_free_objects(&fx_shadow_light_scene);
    if (fx_shadow_scene_live)
        scene_free(&fx_shadow_scene);
    if (fx_shadow_light_scene_live)
        scene_free(&fx_shadow_light_scene);
    fx_shadow_scene_live = fx_shadow_light_scene_live = false;
    fx_shadow_light = nullptr;
}
