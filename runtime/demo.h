// Runtime of the show: shared frame buffers, frame pacing, the exit path and the sync callbacks.
#pragma once
#include <atomic>
#include <cstdint>

#include "music/music_sync.h"
#include "picture/frame.h"

constexpr int demo_width = frame_width;
constexpr int demo_height = frame_height;
constexpr int demo_pixels = frame_pixels;
constexpr int demo_frame_spare = 1024;                        // spare pixels past each frame32
constexpr int demo_pic8_spare = 1024;                         // spare bytes past demo_pic8
constexpr int demo_wipe_map_size = frame_width * 256;         // the tallest mask decoded into it

// Timeline buffers: static storage, zero at start.
extern uint32_t demo_frame1[demo_pixels + demo_frame_spare];
extern uint32_t demo_frame2[demo_pixels + demo_frame_spare];
extern uint8_t demo_pic8[demo_pixels + demo_pic8_spare];
extern uint8_t demo_pic8_palette[768];
extern uint8_t demo_wipe_map[demo_wipe_map_size];

extern uint32_t demo_last_tick;
// Shared with the sync callback that runs inside a signal handler: read and written whole.
extern std::atomic<int32_t> demo_beat_count;
static_assert(std::atomic<int32_t>::is_always_lock_free);

extern const sync_cond demo_sync_conds[3];
extern const sync_record demo_sync_table[3];
extern const char demo_results_text[];

// The three fatal start-up lines.
extern const char demo_text_init_failed[];
extern const char demo_text_sound_failed[];
extern const char demo_text_mode_failed[];

// Start-up from the first check to the first decoded pictures.
void demo_startup();
// The parts of the show, the still picture, the closing wipe and the results; never returns.
[[noreturn]] void demo_timeline();

uint32_t demo_wait_tick();
[[noreturn]] void demo_quit(int32_t status, const char *text);
// Ends the process; the single place where the program exits.
[[noreturn]] void demo_exit(int32_t status);

void demo_sync_fire();
int32_t demo_sync_beat();
void demo_nop();
