// Writes 8-bit RGB pictures as PNG files, for the tools that show the art and the show.
#pragma once
#include <cstdint>

// rgb holds w x h pixels of three bytes, row-major. level is zlib's compression level, or -1
// for its default. False when the file cannot be written whole: errno then says why (EIO when
// libpng failed for a reason of its own), nothing is printed, and a regular file left
// half-written is removed.
bool png_write_rgb(const char *path, int w, int h, const uint8_t *rgb, int level);

// Whether png_write_rgb could open PATH, found before a long run rather than after it: 0 when
// it can, else the errno of the open that fails. PATH is left as it was (a file made to find
// out is removed again).
int png_check_writable(const char *path);
