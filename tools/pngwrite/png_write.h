// Writes 8-bit RGB pictures as PNG files, for the tools that show the art and the show.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct file_run;

// The PNG file of a picture: rgb holds w x h pixels of three bytes, row-major, and level is
// zlib's compression level, or -1 for its default. False with errno set when libpng fails
// (EIO when it gives no reason); nothing is printed.
bool png_encode_rgb(std::vector<uint8_t> &png, int w, int h, const uint8_t *rgb, int level);

// Writes the PNG file of a picture as file_write_whole does: a file that was there before
// keeps what it held unless the new one was written whole. False when it cannot: errno then
// says why, and nothing is printed.
bool png_write_rgb(const char *path, int w, int h, const uint8_t *rgb, int level);

// Writes the PNG file of a picture as one file of a run: under a name of its own beside path
// until file_run_finish. False with errno set when it cannot be encoded or written.
bool png_run_write(file_run &run, const std::string &path, int w, int h, const uint8_t *rgb, int level);

// Whether png_write_rgb could write PATH, found before a long run rather than after it: 0 when
// it can, else the errno of the open that fails. PATH is left as it was (a file made to find
// out is removed again).
int png_check_writable(const char *path);
