// The display interface: six operations that both back-ends implement, and the blitter hook.
#pragma once
#include <cstdint>

// A blitter converts a frame32 into a back-end's destination; count is always 76,800.
using vid_blitter_fn = void (*)(void *dst, const uint32_t *src, uint32_t count);

int32_t vid_init();
int32_t vid_open(int32_t width, int32_t height, int32_t bpp, int32_t pages);
void vid_show(const uint32_t *frame);
int32_t vid_esc_pressed();
void vid_restore();
void vid_close();

extern vid_blitter_fn vid_blitter;
int32_t vid_install(int32_t set_id);
void vid_blit(void *dst, const uint32_t *src, uint32_t count);
void vid_blit_none(void *dst, const uint32_t *src, uint32_t count);
