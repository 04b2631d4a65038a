// Drawing the sorted face list: raster vertices, textures and mode per face, far to near.
#include "engine3d/facelist.h"
#include "engine3d/light.h"

// Corner records handed to the rasteriser. Words a mode does not set keep what the previous
// face left; the rasteriser does not read them in that mode.
static raster_vertex facelist_verts[4];

// One corner: its word index into faces (k), vertex number p, and whether it belongs to a
// kept back face.
using facelist_corner_fn = void (*)(raster_vertex *rv, const object3d *o, int32_t k, int32_t p,
                                    bool back);

static void facelist_corner_none(raster_vertex *, const object3d *, int32_t, int32_t, bool)
{
}

static void facelist_corner_light(raster_vertex *rv, const object3d *o, int32_t k, int32_t, bool)
{
    rv->intensity = light_intensity(o, k);
}

static void facelist_corner_uv(raster_vertex *rv, const object3d *o, int32_t, int32_t p, bool)
{
    rv->u = o->uv[2 * p];
    rv->v = o->uv[2 * p + 1];
}

static void facelist_corner_light_uv(raster_vertex *rv, const object3d *o, int32_t k, int32_t p,
                                     bool back)
{
    facelist_corner_light(rv, o, k, p, back);
    facelist_corner_uv(rv, o, k, p, back);
}

// 8.8 environment coordinates from the camera-space normal's x and y (length at most
// 30,976), centred on 128.0; a back face sees the map mirrored. An object without normals
// (out of memory at set-up) maps to the centre.
static void facelist_corner_env(raster_vertex *rv, const object3d *o, int32_t, int32_t p, bool back)
{
    int32_t nx = o->rot_normals ? o->rot_normals[3 * p] : 0;
    int32_t ny = o->rot_normals ? o->rot_normals[3 * p + 1] : 0;
    rv->env_u = back ? 32768 - nx : nx + 32768;
    rv->env_v = back ? ny + 32768 : 32768 - ny;
}

static void facelist_corner_uv_env(raster_vertex *rv, const object3d *o, int32_t k, int32_t p,
                                   bool back)
{
    facelist_corner_uv(rv, o, k, p, back);
    facelist_corner_env(rv, o, k, p, back);
}

// What a face of mode k = mode & 31 needs: its corner words and the object's textures for
// rasteriser slots 1 and 2 (indices into tex, -1 for a slot left alone).
struct facelist_kind {
    facelist_corner_fn corner;
    int8_t slot1;
    int8_t slot2;
};

static const facelist_kind facelist_none = {facelist_corner_none, -1, -1};

static const facelist_kind facelist_kinds[32] = {
    facelist_none,                         // 0
    facelist_none,                         // 1 flat: colour set once per face
    {facelist_corner_light, -1, -1},       // 2 Gouraud
    facelist_none,                         // 3
    {facelist_corner_uv, 0, -1},           // 4 texture
    facelist_none,                         // 5
    {facelist_corner_light_uv, 0, -1},     // 6 texture + Gouraud
    facelist_none,                         // 7
    {facelist_corner_env, 2, -1},          // 8 environment map in slot 1
    facelist_none,                         // 9
    facelist_none,                         // 10
    facelist_none,                         // 11
    {facelist_corner_uv_env, 0, 2},        // 12 texture + environment
    facelist_none,                         // 13
    facelist_none,                         // 14
    facelist_none,                         // 15
    {facelist_corner_uv_env, 3, 0},        // 16 bump: second texture, main in slot 2
    facelist_none, facelist_none, facelist_none, facelist_none,   // 17 to 20
    facelist_none, facelist_none, facelist_none, facelist_none,   // 21 to 24
    facelist_none, facelist_none, facelist_none, facelist_none,   // 25 to 28
    facelist_none, facelist_none, facelist_none,                  // 29 to 31
};

static void facelist_draw_face(int32_t w, object3d *o)
{
    // The z-buffer bit joins the object's mode while a z-buffer exists; it is or-ed in, so a
    // mode that already carries it keeps its other bits.
    int32_t m = poly_zbuffer ? (o->mode | 32) : o->mode;
    if (m != facelist_last_mode) {
        poly_set_mode(m);
        facelist_last_mode = m;
    }

    const facelist_kind *kind = &facelist_kinds[o->mode & 31];
    if (kind->slot2 >= 0)
        poly_set_texture(o->tex[kind->slot2], 2);
    if (kind->slot1 >= 0)
        poly_set_texture(o->tex[kind->slot1], 1);
    bool back = (o->mode & 128) && w < 0;
    if (back) {
        w = ~w;
        poly_set_texture(o->tex[1], 1);
    }

    // A kept back face goes to the rasteriser with its winding reversed: corners c, b, a, d.
    static const int32_t front_corner[4] = {0, 1, 2, 3};
    static const int32_t back_corner[4] = {2, 1, 0, 3};
    const int32_t *corner = back ? back_corner : front_corner;
    int32_t n = 0;
    for (; n < 4; n++) {
        int32_t k = w + corner[n];
        int32_t p = o->faces[k];
        if (p < 0)
            break;
        raster_vertex *rv = &facelist_verts[n];
        kind->corner(rv, o, k, p, back);
        int32_t z = o->cam_verts[3 * p + 2];
        if (o->mode & 64)
            rv->depth = (int32_t)(-(int64_t)z * 256);  // perspective: camera units x 256
        else if (poly_zbuffer)
            rv->depth = (int32_t)-(int64_t)z;
        rv->x = o->screen_verts[2 * p];
        rv->y = o->screen_verts[2 * p + 1];
    }
    // Only the mode word exactly 1 is flat: the colour index is the intensity's integer part.
    if (o->mode == 1)
        facelist_verts[0].intensity = light_intensity(o, w) >> 8;
    poly_draw(n, facelist_verts);
}

// Walks the sorted pairs from the largest key down. Sorts are stable, so of two faces with
// equal keys the one listed later is drawn first.
void facelist_draw_sorted()
{
    for (int32_t n = facelist.count; n >= 1; n--) {
        uint32_t i = facelist.sorted[n - 1].index;
        facelist_draw_face(facelist.words[i], facelist.objects[i]);
    }
}

// Three byte passes: keys are ordered by their low 24 bits. The list stays as it is.
void facelist_draw()
{
    facelist.sorted = rsort_pairs((uint32_t)facelist.count, facelist.keys, facelist.work, 3);
    facelist_draw_sorted();
}

// Draws one object by itself with 10-bit keys within its bounding sphere; the key mode
// stays 1 until the next facelist_clear or facelist_reset_keymode.
void facelist_draw_object(object3d *o)
{
    facelist.count = 0;
    facelist_keymode = 1;
    facelist_add(o);
    facelist.sorted = rsort_low10(facelist.count, facelist.keys, facelist.work);
    facelist_draw_sorted();
}
