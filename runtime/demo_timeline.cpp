// The timeline of the show: one loop per part, keyed to the song position.
#include <cstring>

#include "assets/assets.h"
#include "display/vid.h"
#include "effects/fx_balls.h"
#include "effects/fx_bounce.h"
#include "effects/fx_curtain.h"
#include "effects/fx_fire.h"
#include "effects/fx_lattice.h"
#include "effects/fx_orbit.h"
#include "effects/fx_shadow.h"
#include "effects/fx_shatter.h"
#include "effects/fx_sprite.h"
#include "effects/fx_transition.h"
#include "effects/fx_vortex.h"
#include "music/music.h"
#include "picture/iff.h"
#include "picture/pal.h"
#include "runtime/demo.h"

// Start ticks of the parts (t0 to t12).
static uint32_t demo_t[13];

// Tools that time the show set this; null in the demo. It is called with the part's number
// (0 the start wait, 1 to 21 parts A to U, 22 the still picture, 23 the closing wipe, 24 the
// results) and 0 before the part's set-up calls, 1 once they are done and its loop begins.
void (*demo_part_hook)(int32_t part, int32_t event);

static void part_mark(int32_t part, int32_t event)
{
    if (demo_part_hook)
        demo_part_hook(part, event);
}

static uint32_t *const F1 = demo_frame1;
static uint32_t *const F2 = demo_frame2;
static uint8_t *const M = demo_wipe_map;
static uint8_t *const pic = demo_pic8;
static uint8_t *const pal = demo_pic8_palette;

static uint32_t T()
{
    return music_get_ticks();
}

// Transition levels are the 32-bit tick difference taken as signed; the transitions clamp them.
static int32_t level(int k)
{
    return (int32_t)(T() - demo_t[k]);
}

static void decode(const asset_ref &x, uint8_t *d, uint8_t *p)
{
    iff_decode(x, d, p);
}

static void convert(const uint8_t *s, const uint8_t *p, uint32_t *d)
{
    pal_convert(s, p, d, demo_pixels);
}

static void clear_frame(uint32_t *f)
{
    std::memset(f, 0, demo_pixels * 4);
}

static void wait()
{
    demo_wait_tick();
}

static void show(const uint32_t *f)
{
    vid_show(f);
}

// The shadow's time: the unsigned difference plus one, as a double.
static void shadow()
{
    fx_shadow_frame(F1, (double)(uint32_t)(T() - demo_t[1] + 1));
}

// T times the double nearest 1/3, truncated: that double lies just below 1/3, so every
// multiple of 3 truncates one lower, which is exactly (T - 1) / 3 for T >= 1.
static uint32_t *curtain()
{
    uint32_t t = T();
    return fx_curtain_frame(t == 0 ? 0 : (t - 1) / 3);
}

static uint32_t *vortex()
{
    return fx_vortex_frame((double)T() * 0.25);
}

static void lattice()
{
    fx_lattice_frame(F1, (int32_t)T());
}

static void orbit()
{
    fx_orbit_frame(F2, (int32_t)T());
}

static void bounce()
{
    fx_bounce_frame(F1, level(6));
}

static uint32_t *sprite()
{
    return fx_sprite_frame(level(7), demo_beat_count.load(std::memory_order_relaxed));
}

// The fire draws into rows 20 to 219 of demo_pic8; all 240 rows are converted.
static void fire()
{
    fx_fire_frame(pic + 20 * demo_width, level(8));
    convert(pic, fx_fire_palette, F1);
}

static uint32_t *balls(int32_t f)
{
    return fx_balls_frame((int32_t)((T() - demo_t[10]) >> 2), f);
}

static void beat_clear_if_above_one()
{
    if (demo_beat_count.load(std::memory_order_relaxed) > 1)
        demo_beat_count.store(0, std::memory_order_relaxed);
}

// Positions compare as unsigned: a negative position is above every limit.
static bool pos_above(uint32_t limit)
{
    return (uint32_t)music_get_position() > limit;
}

struct demo_part {
    uint32_t limit;          // the loop runs while pos <= limit
    void (*setup)();         // null: none
    void (*body)();          // null: the Esc poll only
    const char *farewell;
};

static void setup_b()
{
    decode(pic_wipe2, M, M);
    decode(pic_title, pic, pal);
    demo_t[0] = T();
}
static void setup_c()
{
    fx_shadow_init();
    demo_t[1] = T();
    // One frame drawn at set-up and not shown.
    fx_shadow_frame(F1, (double)(uint32_t)(T() - demo_t[1]));
}
static void setup_d()
{
    fx_curtain_init();
    decode(pic_wipe5, M, M);
    demo_t[2] = T();
}
static void setup_e() { fx_shadow_free(); }
static void setup_f()
{
    fx_lattice_init();
    demo_t[3] = T();
}
static void setup_g() { fx_curtain_free(); }
static void setup_h()
{
    decode(pic_wipe6, M, M);
    decode(pic_credits, pic, pal);
    demo_t[4] = T();
}
static void setup_i()
{
    fx_lattice_free();
    fx_vortex_init();
    fx_shatter_init();
}
static void setup_j()
{
    demo_t[5] = T();
    convert(pic, pal, F2);
}
static void setup_k() { fx_shatter_free(); }
static void setup_l()
{
    fx_bounce_init();
    decode(pic_wipe1, M, M);
    demo_t[6] = T();
}
static void setup_m() { fx_vortex_free(); }
static void setup_n()
{
    fx_sprite_init();
    demo_t[7] = T();
}
static void setup_o() { fx_bounce_free(); }
static void setup_p()
{
    fx_fire_init();
    fx_fire_count.store(60, std::memory_order_relaxed);
    demo_t[8] = T();
    std::memset(pic, 0, demo_pixels);
}
static void setup_q() { fx_sprite_free(); }
static void setup_r()
{
    fx_orbit_init();
    demo_t[9] = T();
}
static void setup_t()
{
    fx_balls_init();
    decode(pic_wipe3, M, M);
    demo_t[10] = T();
}
static void setup_u() { fx_orbit_free(); }

static void body_a()
{
    clear_frame(F2);
    wait();
    // The only absolute level: the opening picture comes out of black as the ticks run.
    show(fx_wipe_frame((int32_t)T(), M, F2, F1, F2));
}
static void body_b()
{
    convert(pic, pal, F2);
    wait();
    show(fx_wipe_frame(level(0), M, F1, F2, F2));
}
static void body_c()
{
    shadow();
    wait();
    show(F1);
}
static void body_d()
{
    shadow();
    uint32_t *c = curtain();
    wait();
    show(fx_wipe_frame(level(2), M, F1, c, c));
}
static void body_e()
{
    wait();
    show(curtain());
}
static void body_f()
{
    uint32_t *c = curtain();
    lattice();
    wait();
    show(fx_crossfade_frame(level(3), c, F1, c));
}
static void body_g()
{
    lattice();
    wait();
    show(F1);
}
// Draws and shows as fast as the machine allows: no wait.
static void body_h()
{
    convert(pic, pal, F2);
    lattice();
    show(fx_wipe_frame(level(4), M, F1, F2, F2));
}
static void body_j()
{
    uint32_t *s = vortex();
    fx_shatter_frame(s, F2, (int32_t)((T() - demo_t[5]) * 10));
    wait();
    show(s);
}
static void body_k()
{
    wait();
    show(vortex());
}
static void body_l()
{
    bounce();
    uint32_t *s = vortex();
    wait();
    show(fx_wipe_frame(level(6), M, s, F1, F2));
}
static void body_m()
{
    bounce();
    wait();
    show(F1);
}
static void body_n()
{
    bounce();
    uint32_t *s = sprite();
    beat_clear_if_above_one();
    wait();
    show(fx_crossfade_frame(level(7), F1, s, s));
}
static void body_o()
{
    wait();
    uint32_t *s = sprite();
    show(s);
    beat_clear_if_above_one();
}
static void body_p()
{
    uint32_t *s = sprite();
    demo_beat_count.store(0, std::memory_order_relaxed);
    fire();
    wait();
    show(fx_crossfade_frame(level(8), s, F1, F1));
}
static void body_q()
{
    fire();
    wait();
    show(F1);
}
static void body_r()
{
    fire();
    orbit();
    wait();
    show(fx_crossfade_frame(level(9), F1, F2, F2));
}
static void body_s()
{
    orbit();
    wait();
    show(F2);
}
static void body_t()
{
    orbit();
    uint32_t *b = balls(0);
    wait();
    show(fx_wipe_frame(level(10), M, F2, b, b));
}
static void body_u()
{
    wait();
    int32_t f = pos_above(2399) ? 1 : 0;
    show(balls(f));
}

static const demo_part demo_parts[] = {
    {99, nullptr, body_a, "Juu-sano."},
    {199, setup_b, body_b, "Juu-pati."},
    {499, setup_c, body_c, "Kuin kaunis Jurmala"},
    {531, setup_d, body_d, "S\xe4\xe4kin siin\xe4"},
    {599, setup_e, body_e, "Mek kotios"},
    {631, setup_f, body_f, "Me mukiis"},
    {799, setup_g, body_g, "Juueiokiiresaatana"},
    {899, setup_h, body_h, "Schn\xe4g"},
    {931, setup_i, nullptr, "Nakki"},
    {1031, setup_j, body_j, "Jez"},
    {1199, setup_k, body_k, "Tyypin p\xe4\xe4 oli taikinasta"},
    {1231, setup_l, body_l, "Maa-ampiainen, tuo el\xe4imist\xe4 aggressiivisin"},
    {1399, setup_m, body_m, "T\xe4\xe4ll\xe4 me lev\xe4t\xe4\xe4n"},
    {1431, setup_n, body_n, "Nax"},
    {1499, setup_o, body_o, "Pox"},
    {1531, setup_p, body_p, "Rax"},
    {1699, setup_q, body_q, "Eik\xe4 mee hermot"},
    {1731, setup_r, body_r, "Eik\xe4 mee Kervot"},
    {1899, nullptr, body_s, "T\xe4\xe4 rulz"},
    {1931, setup_t, body_t, "T\xe4\xe4 suks"},
    {2459, setup_u, body_u, "P\xe5jerkele!"},
};

static void esc_poll(const char *farewell)
{
    if (vid_esc_pressed())
        demo_quit(1, farewell);
}

void demo_timeline()
{
    // Until the first row plays the position is negative, above every limit.
    part_mark(0, 0);
    part_mark(0, 1);
    while (pos_above(500))
        esc_poll("Meinaan, sano.");

    int32_t part = 1;
    for (const demo_part &p : demo_parts) {
        part_mark(part, 0);
        if (p.setup)
            p.setup();
        part_mark(part++, 1);
        while (!pos_above(p.limit)) {
            if (p.body)
                p.body();
            esc_poll(p.farewell);
        }
    }

    // The still picture: four seconds of the closing picture, Esc polled only.
    part_mark(22, 0);
    fx_balls_free();
    decode(pic_final, pic, pal);
    convert(pic, pal, F1);
    show(F1);
    demo_t[11] = T();
    part_mark(22, 1);
    while (T() < demo_t[11] + 280)
        esc_poll("Vi\xe4 ehrit");

    // The closing wipe to black; Esc here only ends the wipe.
    part_mark(23, 0);
    demo_t[12] = T();
    decode(pic_wipe5, M, M);
    part_mark(23, 1);
    while (T() < demo_t[12] + 256) {
        clear_frame(F2);
        wait();
        show(fx_wipe_frame(level(12), M, F1, F2, F2));
        if (vid_esc_pressed())
            break;
    }
    part_mark(24, 0);
    demo_quit(0, demo_results_text);
}
