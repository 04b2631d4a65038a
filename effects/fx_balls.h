// Balls effect: twenty balls fall, bounce, knock each other about and are drawn in
// perspective, farthest first, with their shadows over a stone room and an overlay figure.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int fx_balls_count = 20;
// floor(sqrt(i)) for i up to 10,001: a radius of 100 reads r * r + 1 on its middle row.
constexpr int fx_balls_isqrt_size = 10002;

struct fx_balls_order_entry {
    double depth;  // the ball's z
    int32_t ball;
};

extern double fx_balls_x[fx_balls_count], fx_balls_y[fx_balls_count], fx_balls_z[fx_balls_count];
extern double fx_balls_vx[fx_balls_count], fx_balls_vy[fx_balls_count], fx_balls_vz[fx_balls_count];
extern int32_t fx_balls_steps_done;
extern uint8_t fx_balls_pair_done[fx_balls_count][fx_balls_count];
extern fx_balls_order_entry fx_balls_order[fx_balls_count];
extern uint8_t fx_balls_isqrt[fx_balls_isqrt_size];

// Owned from fx_balls_init to fx_balls_free; all null when the set-up failed.
extern uint32_t *fx_balls_out;
extern uint32_t *fx_balls_texture;
extern uint32_t *fx_balls_overlay;
extern uint32_t *fx_balls_background;
extern uint8_t *fx_balls_pic8;
extern uint8_t fx_balls_palette[768];

// The set-up's allocator (tests replace it to make allocations fail).
extern void *(*fx_balls_alloc)(size_t size);

void fx_balls_init();
// One simulation step for each count above the steps done; f != 0 picks the second set of
// textures and overlay figure.
uint32_t *fx_balls_frame(int32_t steps, int32_t f);
void fx_balls_free();

void fx_balls_substep();
void fx_balls_draw_ball(int32_t cx, int32_t cy, int32_t r, int32_t style, uint32_t *dst);
int fx_balls_compare(const void *a, const void *b);
