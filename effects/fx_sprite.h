// Sprite effect: a swaying figure and its mirror image over a background window that snaps
// close on every beat, with a bouncer that drops in after 510 ticks.
#pragma once
#include <cstddef>
#include <cstdint>

// Flags in the top byte of a pixel inside this effect; frames handed out carry 0 there.
constexpr uint32_t fx_sprite_inside = 0x0F000000;
constexpr uint32_t fx_sprite_edge = 0xF0000000;

// Owned from fx_sprite_init to fx_sprite_free; all null when the set-up failed.
extern uint8_t *fx_sprite_mask;
extern uint32_t *fx_sprite_background;
extern uint32_t *fx_sprite_picture;
extern uint32_t *fx_sprite_bouncer;
extern uint32_t *fx_sprite_out;
extern uint8_t fx_sprite_palette[768];
extern int32_t fx_sprite_zoom;    // ticks since the last beat, at most 29
extern int32_t fx_sprite_last_t;  // the time of the previous frame call

// The set-up's allocator (tests replace it to make allocations fail).
extern void *(*fx_sprite_alloc)(size_t size);

int32_t fx_sprite_init();
uint32_t *fx_sprite_frame(int32_t t, int32_t beat);
void fx_sprite_free();

// Rows 1 to 238 of a converted picture flagged from its indices: edge where a 4-neighbour
// (taken along the one run of pixels) has index 0, inside elsewhere.
void fx_sprite_flag(uint32_t *picture, const uint8_t *indices);
// The parts of a frame call, in their order.
void fx_sprite_draw_bouncer(int32_t t);
void fx_sprite_draw_figure(int32_t t);
void fx_sprite_compose(int32_t z);
