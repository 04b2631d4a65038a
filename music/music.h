// Music system: the tick clock, the sound-device menu, the sound process and the song position.
#pragma once
#include <atomic>
#include <cstdint>

#include "assets/asset.h"

constexpr int32_t music_tick_hz = 70;

// The demo's side of the music.
int32_t music_select_device();
int32_t music_load(const asset_mut &module);
void music_start(int32_t hz);
// play_out: the show's own end, at which the device first plays what it holds (bounded);
// otherwise (Esc) what the device holds is dropped and the stop is at once.
void music_stop(bool play_out = false);

// The callback the tick timer runs on every SIGALRM: one tick count and, without a sound
// device, one player tick with its sync dispatch. Calling it directly drives the music without
// signals.
void music_timer_tick();
uint32_t music_get_ticks();
int32_t music_get_position();
void music_set_volume(double v);

// The interval timer behind the clock.
using music_timer_callback = void (*)();
void music_timer_start(int32_t hz, music_timer_callback callback);
void music_timer_stop();
void music_timer_signal(int signal_number);

// Devices of the menu: 0 none, 1 /dev/dsp 8-bit mono, 2 /dev/dsp 16-bit stereo. The SIGCHLD
// handler sets it to 0 when the sound process has ended, so the timer drives the player.
extern std::atomic<int32_t> music_device;
extern std::atomic<uint32_t> music_tick_count;
static_assert(std::atomic<uint32_t>::is_always_lock_free);

constexpr uint32_t music_pipe_buffer_size = 40000;
constexpr uint32_t music_pipe_end = 0xFFFF;          // the length word that ends the sound process
extern uint8_t music_pipe_buffer[music_pipe_buffer_size];

// The sound process and its pipe, set by music_start with a device; -1 when there are none.
// The pid goes back to -1 once the process is reaped (by the SIGCHLD handler when it ended on
// its own, or by music_stop).
extern int32_t music_pipe_fd;
extern std::atomic<int32_t> music_sound_pid;
// How the sound process ended, as waitpid reports it.
extern std::atomic<int32_t> music_sound_status;
// How long music_stop waits for the sound process to end after the end message, and again
// after it has killed a process that had not; a device that takes no more bytes holds the
// process in its write.
constexpr int32_t music_stop_wait_ms = 200;
// The play-out at the show's own end: it ends once the device's answer has stood this long (it
// plays no more), and lasts no longer than what the device held when the sound process ended
// takes to play and the margin, nor than the most in all.
constexpr int32_t music_play_out_stand_ms = 200;
constexpr int32_t music_play_out_margin_ms = 100;
constexpr int32_t music_play_out_most_ms = 1500;

// A second descriptor of the device, made by the demo before the fork and kept by the sound
// process only: it writes there when the descriptor it inherited turns out closed (an OSS
// wrapper that closes its emulated descriptors in a forked child). -1 when there is none.
extern int32_t music_device_spare_fd;

// Samples (device 1) or stereo frames (device 2) a second that the device plays: the rate the
// open /dev/dsp granted, or the driver's own (21,700 or 32,000) when none was opened, as in
// tools that render offline.
int32_t music_device_rate(int32_t device);
// Bytes a second that the device plays: the samples of 8-bit mono, or four bytes a frame of
// 16-bit stereo, at the rate the device granted; 0 without a device.
uint64_t music_device_byte_rate(int32_t device);
// True when the open device is a pipe or FIFO, whose answer is the kernel's count.
bool music_device_fifo();
// What the device says it holds and has not played: FIONREAD on a pipe or FIFO, else its
// answer to SNDCTL_DSP_GETODELAY; -1 when it gives none.
int64_t music_device_answer(bool fifo);
// Device-ready samples in one player tick at the current tempo: n for device 1, 4n for 2.
uint32_t music_tick_bytes(int32_t device);
// One player tick, its sync dispatch and its audio for device 1 or 2 mixed into out (at
// least music_tick_bytes bytes); returns the payload length. The SIGCHLD handler feeds the
// sound process with it; tools call it to render without signals.
uint32_t music_play_tick(uint8_t *out, int32_t device);
void music_feed_child(int signal_number);
// The sound process's loop: ends with status 1 at the end message or the end of the pipe, with
// status 2 (and one line on standard error) when the device fails.
[[noreturn]] void music_sound_process(int32_t read_fd);
