// The frame's face list: listing visible faces with depth keys, sorting and drawing them.
#pragma once
#include <cstdint>

#include "engine3d/rsort.h"
#include "engine3d/scene.h"

constexpr int32_t facelist_capacity = 30000;

struct face_list {
    uint32_t keys[facelist_capacity];      // larger is farther
    int32_t words[facelist_capacity];      // 4 x face number; complemented for a kept back face
    object3d *objects[facelist_capacity];
    int32_t count;
    rsort_pair work[2 * facelist_capacity];   // two halves that the sort passes alternate
    rsort_pair *sorted;                    // count pairs in ascending key order
};

extern face_list facelist;
extern int32_t facelist_keymode;     // 0 frame-wide keys, 1 keys within one object
extern int32_t facelist_last_mode;   // mode word last passed to poly_set_mode

int32_t facelist_add(object3d *o);
void facelist_clear();
int32_t facelist_reset_keymode();
void facelist_draw();
void facelist_draw_sorted();
void facelist_draw_object(object3d *o);
void scene_render(scene *s);
