// Writes 8-bit RGB pictures as PNG files through libpng.
#include "tools/pngwrite/png_write.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "tools/filewrite/file_write.h"

namespace {

// libpng's own handlers print every error and warning; the caller prints one line instead.
[[noreturn]] void png_quiet_error(png_structp png, png_const_charp)
{
    // Keeps any errno set since png_encode_rgb cleared it; otherwise EIO, so the caller always
    // finds a nonzero reason.
    if (errno == 0)
        errno = EIO;
    // Jumps back to the setjmp in png_encode_rgb; the handler must not return to libpng.
    png_longjmp(png, 1);
}

void png_quiet_warning(png_structp, png_const_charp)
{
}

void png_append(png_structp png, png_bytep data, size_t size)
{
    // The io pointer is the out vector given to png_set_write_fn, so the encoded bytes build up in
    // memory.
    auto *out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

void png_no_flush(png_structp)
{
}

}

bool png_encode_rgb(std::vector<uint8_t> &out, int w, int h, const uint8_t *rgb, int level)
{
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_quiet_error, png_quiet_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Either creation failing ends here; libpng gives no errno, hence EIO.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        errno = EIO;
        return false;
    }
    // Cleared so png_quiet_error can tell whether anything set errno during encoding.
    errno = 0;
    if (setjmp(png_jmpbuf(png))) {
        int reason = errno;  // the clean-up may change it
        png_destroy_write_struct(&png, &info);
        errno = reason;
        return false;
    }
    png_set_write_fn(png, &out, png_append, png_no_flush);
    // A negative level leaves zlib's default.
    if (level >= 0)
        png_set_compression_level(png, level);
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Each row is w × 3 bytes; with w = 320, row 2 starts at byte 1,920.
    for (int y = 0; y < h; y++)
        png_write_row(png, rgb + (size_t)y * w * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool png_write_rgb(const char *path, int w, int h, const uint8_t *rgb, int level)
{
    std::vector<uint8_t> bytes;
    return png_encode_rgb(bytes, w, h, rgb, level) && file_write_whole(path, bytes.data(), bytes.size());
}

bool png_run_write(file_run &run, const std::string &path, int w, int h, const uint8_t *rgb, int level)
{
    std::vector<uint8_t> bytes;
    return png_encode_rgb(bytes, w, h, rgb, level) && file_run_write_aside(run, path, bytes.data(), bytes.size());
}

int png_check_writable(const char *path)
{
    // O_EXCL shows whether this call created the file, so only a file made here is unlinked. An
    // existing file is opened without truncation and keeps its bytes.
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    bool made = fd >= 0;
    if (fd < 0 && errno == EEXIST)
        fd = open(path, O_WRONLY);
    if (fd < 0)
        return errno;
    close(fd);
    if (made)
        unlink(path);
    return 0;
}
