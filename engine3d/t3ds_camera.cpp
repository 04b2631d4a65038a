// 3DS editor cameras: the n-th camera object's position, target and bank into a scene.
#include <cstring>

#include "engine3d/fix.h"
#include "engine3d/t3ds_source.h"

// Content of the editor's n-th camera chunk, the source standing at it; 0 when there is none.
static uint32_t t3ds_nth_camera(const t3ds_source *src, uint64_t ed_end, int32_t n, scene *s)
{
    for (;;) {
        uint32_t obj_len = t3ds_find(src, t3ds_id_object, (uint32_t)t3ds_left(src, ed_end));
        if (!obj_len)
            return 0;
        uint64_t obj_end = src->io->tell(src) - t3ds_header + obj_len;
        if (!t3ds_name(src, s->cam_name, t3ds_left(src, obj_end)))
            return 0;
        uint32_t cam_len = t3ds_find(src, t3ds_id_camera, (uint32_t)t3ds_left(src, obj_end));
        if (t3ds_malformed)
            return 0;
        if (cam_len && --n == 0)
            return cam_len - t3ds_header;
        src->io->seek(src, obj_end);
    }
}

int32_t t3ds_scene_camera(const t3ds_source *src, int32_t n, scene *s)
{
    if (n < 1)
        return 1;
    uint32_t main_len = t3ds_main(src);
    if (!main_len)
        return 1;
    uint32_t ed_len = t3ds_find(src, t3ds_id_editor, main_len - t3ds_header);
    if (!ed_len || scene_init(s))
        return 1;
    uint64_t ed_end = src->io->tell(src) - t3ds_header + ed_len;
    uint32_t content = t3ds_nth_camera(src, ed_end, n, s);
    // Position, target and bank: seven floats; the lens behind them is not read.
    float v[7];
    if (content >= sizeof v)
        for (float &x : v)
            x = t3ds_f32(src);
    if (content < sizeof v || t3ds_malformed) {
        scene_free(s);
        return 1;
    }
    for (int k = 0; k < 3; k++) {
        s->cam_pos[k] = fix_trunc(v[k] * t3ds_world_scale);
        s->cam_target[k] = fix_trunc(v[3 + k] * t3ds_world_scale);
    }
    s->cam_angle[2] = fix_trunc(v[6] * t3ds_roll_scale);
    return 0;
}
