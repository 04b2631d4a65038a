// The scripted world of the runtime tests: every outside call is logged by name.
#include "tests/runtime/fake_world.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include "assets/assets.h"
#include "display/vid.h"
#include "sound/sd.h"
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

// The single world that every fake reads and writes; fake_reset replaces it with a default one
// between runs.
fake_world fw;

// Fixed 320x240 buffers that the effect fakes return, so fake_name can tell each effect's output
// apart in the log.
static uint32_t curtain_out[76800], vortex_out[76800], sprite_out[76800], balls_out[76800];

static void L(const std::string &s)
{
    fw.log.push_back(s);
}

static std::string num(int64_t v)
{
    return std::to_string(v);
}

// Matching is by exact address, so a pointer anywhere else inside a buffer, other than the one
// 6400-byte offset into demo_pic8, logs as "?".
std::string fake_name(const void *p)
{
    if (p == demo_frame1) return "F1";
    if (p == demo_frame2) return "F2";
    if (p == demo_wipe_map) return "M";
    if (p == demo_pic8) return "pic";
    if (p == demo_pic8 + 6400) return "pic+6400";
    if (p == demo_pic8_palette) return "pal";
    if (p == fx_fire_palette) return "firepal";
    if (p == curtain_out) return "curtain";
    if (p == vortex_out) return "vortex";
    if (p == sprite_out) return "sprite";
    if (p == balls_out) return "balls";
    return "?";
}

// Assets are told apart by the address of their asset_ref, not by content.
static std::string asset_name(const asset_ref &a)
{
    static const struct {
        const asset_ref *a;
        const char *n;
    } names[] = {
        {&pic_opening, "pic_opening"}, {&pic_title, "pic_title"}, {&pic_credits, "pic_credits"},
        {&pic_final, "pic_final"}, {&pic_wipe1, "pic_wipe1"}, {&pic_wipe2, "pic_wipe2"},
        {&pic_wipe3, "pic_wipe3"}, {&pic_wipe5, "pic_wipe5"}, {&pic_wipe6, "pic_wipe6"},
    };
    for (auto &n : names)
        if (n.a == &a)
            return n.n;
    return "?";
}

// Besides the world, the globals that the timeline reads are reset: the beat count to 0 and the
// fire count back to its starting value of 60.
void fake_reset()
{
    fw = fake_world();
    demo_beat_count = 0;
    fx_fire_count = 60;
}

// demo_exit throws fake_exit, which unwinds out of the timeline to here; -1 stays only if the
// timeline returns without exiting. The flush puts buffered output into the capture before it is
// read.
int32_t fake_run(std::string *out)
{
    int32_t status = -1;
    testing::internal::CaptureStdout();
    try {
        demo_startup();
        demo_timeline();
    } catch (const fake_exit &e) {
        status = e.status;
    }
    std::fflush(stdout);
    std::string s = testing::internal::GetCapturedStdout();
    if (out)
        *out = s;
    return status;
}

// The process edge.
uint32_t demo_wait_tick()
{
    // Each wait is one tick and marks the pass as waited, so the Esc poll that follows adds no
    // second tick.
    fw.ticks++;
    fw.waited = true;
    L("wait");
    return fw.ticks;
}

void demo_exit(int32_t status)
{
    std::fflush(stdout);
    // Flushing before the throw keeps everything printed so far in the captured output.
    throw fake_exit{status};
}

// Display.
int32_t vid_init()
{
    L("vid_init");
    return fw.vid_init_result;
}
int32_t vid_open(int32_t w, int32_t h, int32_t bpp, int32_t pages)
{
    L("vid_open " + num(w) + " " + num(h) + " " + num(bpp) + " " + num(pages));
    return fw.open_result;
}
void vid_show(const uint32_t *frame)
{
    bool black = true;
    // Stops at the first nonzero pixel of the 76800, so a frame counts as black only if every
    // pixel is zero.
    for (int i = 0; i < 76800 && black; i++)
        black = frame[i] == 0;
    fw.shown_black.push_back(black);
    L("show " + fake_name(frame));
}
int32_t vid_esc_pressed()
{
    // A poll with no wait since the last poll advances the clock itself, so loops that never wait
    // still move forward; an empty esc_now means Esc is never pressed.
    if (!fw.waited)
        fw.ticks++;
    fw.waited = false;
    if (fw.log_esc_polls)
        L("esc?");
    return fw.esc_now && fw.esc_now(fw) ? 1 : 0;
}
void vid_restore()
{
    L("vid_restore");
}
void vid_close()
{
    L("vid_close");
}

// Music. No device is chosen, so a failed menu gives no reason on standard error.
std::atomic<int32_t> music_device{0};
// Left at zero and empty, since no device is opened.
int32_t sd_dsp_open_errno = 0;
char sd_dsp_refusal[sd_dsp_refusal_size];
int32_t music_select_device()
{
    L("music_select_device");
    return fw.select_result;
}
int32_t music_load(const asset_mut &m)
{
    L(std::string("music_load ") + (&m == &mod_music ? "mod_music" : "?"));
    return 1;
}
void music_start(int32_t hz)
{
    L("music_start " + num(hz));
}
void music_stop(bool)
{
    L("music_stop");
}
uint32_t music_get_ticks()
{
    return fw.ticks;
}
int32_t music_get_position()
{
    return fw.pos();
}
int32_t music_sync_register(const sync_record *r)
{
    // Logs the record's index in demo_sync_table, found by pointer difference, so the record must
    // lie in that table.
    L("music_sync_register " + num(r - demo_sync_table));
    return 1;
}

// Pictures.
int32_t iff_decode(const asset_ref &data, uint8_t *dest, uint8_t *palette)
{
    L("decode " + asset_name(data) + " " + fake_name(dest) + " " + fake_name(palette));
    // Writes nothing to dest or palette and returns -1, the value iff_load_file gives with
    // "Picture loaded ok." in the picture tests.
    return -1;
}
void pal_convert(const uint8_t *src, const uint8_t *palette, uint32_t *dest, uint32_t count)
{
    // Only logs; dest is left as it was.
    L("convert " + fake_name(src) + " " + fake_name(palette) + " " + fake_name(dest) + " " +
      num(count));
}

// Transitions.
uint32_t *fx_wipe_frame(int32_t level, const uint8_t *mask, const uint32_t *a, const uint32_t *b,
                        uint32_t *dst)
{
    L("wipe " + num(level) + " " + fake_name(mask) + " " + fake_name(a) + " " + fake_name(b) + " " +
      fake_name(dst));
    // Returns dst as the real wipe does, so callers that use the return value see the same buffer.
    return dst;
}
uint32_t *fx_crossfade_frame(int32_t level, const uint32_t *a, const uint32_t *b, uint32_t *dst)
{
    L("xfade " + num(level) + " " + fake_name(a) + " " + fake_name(b) + " " + fake_name(dst));
    return dst;
}

// Effects.
void fx_shadow_init() { L("fx_shadow_init"); }
// The time is logged truncated to a whole number.
void fx_shadow_frame(uint32_t *f, double t) { L("fx_shadow_frame " + fake_name(f) + " " + num((int64_t)t)); }
void fx_shadow_free() { L("fx_shadow_free"); }
// Each init fake that returns a value reports 0.
int32_t fx_curtain_init() { L("fx_curtain_init"); return 0; }
uint32_t *fx_curtain_frame(uint32_t n) { L("fx_curtain_frame " + num(n)); return curtain_out; }
void fx_curtain_free() { L("fx_curtain_free"); }
int32_t fx_lattice_init() { L("fx_lattice_init"); return 0; }
void fx_lattice_frame(uint32_t *f, int32_t t) { L("fx_lattice_frame " + fake_name(f) + " " + num(t)); }
void fx_lattice_free() { L("fx_lattice_free"); }
void fx_vortex_init() { L("fx_vortex_init"); }
// std::to_string prints the double with six decimals, so log lines compared against this must
// match that form.
uint32_t *fx_vortex_frame(double t) { L("fx_vortex_frame " + std::to_string(t)); return vortex_out; }
void fx_vortex_free() { L("fx_vortex_free"); }
void fx_shatter_init() { L("fx_shatter_init"); }
void fx_shatter_frame(uint32_t *f, const uint32_t *p, int32_t t)
{
    L("fx_shatter_frame " + fake_name(f) + " " + fake_name(p) + " " + num(t));
}
void fx_shatter_free() { L("fx_shatter_free"); }
int32_t fx_bounce_init() { L("fx_bounce_init"); return 0; }
void fx_bounce_frame(uint32_t *f, int32_t t) { L("fx_bounce_frame " + fake_name(f) + " " + num(t)); }
void fx_bounce_free() { L("fx_bounce_free"); }
int32_t fx_sprite_init() { L("fx_sprite_init"); return 0; }
uint32_t *fx_sprite_frame(int32_t t, int32_t beat)
{
    L("fx_sprite_frame " + num(t) + " " + num(beat));
    return sprite_out;
}
void fx_sprite_free() { L("fx_sprite_free"); }
void fx_orbit_init() { L("fx_orbit_init"); }
void fx_orbit_frame(uint32_t *f, int32_t t) { L("fx_orbit_frame " + fake_name(f) + " " + num(t)); }
void fx_orbit_free() { L("fx_orbit_free"); }
void fx_balls_init() { L("fx_balls_init"); }
uint32_t *fx_balls_frame(int32_t step, int32_t flag)
{
    L("fx_balls_frame " + num(step) + " " + num(flag));
    return balls_out;
}
void fx_balls_free() { L("fx_balls_free"); }

// Starts at 60, the value fake_reset restores.
std::atomic<int32_t> fx_fire_count{60};
uint8_t fx_fire_palette[768];
void fx_fire_init() { L("fx_fire_init"); }
void fx_fire_frame(uint8_t *canvas, int32_t t) { L("fx_fire_frame " + fake_name(canvas) + " " + num(t)); }
// Only logs the growth; fx_fire_count is not changed here.
void fx_fire_grow(int32_t n) { L("fx_fire_grow " + num(n)); }
