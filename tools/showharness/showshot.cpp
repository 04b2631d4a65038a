// Renders the show synchronously and writes, for every tick asked for, the frame on screen at
// that tick: the last one shown at or before it, so a tick inside a standing picture gets that
// picture. Usage: showshot OUTDIR TICK...
// Writes OUTDIR/frame_<tick>.png (OUTDIR is made when missing) and prints on standard output
// the tick each one was shown at. A tick before the first frame or after the show's end has
// no frame: it is named on standard error and the others are still written.
// Exit status: 0 when every tick asked for was written; 1 when one lies outside the show, a
// file cannot be written or OUTDIR cannot be made (these two are found before the show runs,
// with their reason); 2 for a wrong command line. A write that fails while the show runs (a
// full disk) ends the run with one line naming the file and the reason. The frames take their
// names only once every one was written: a failed run leaves no file of its own nor a folder
// that it made, and a file of the same name from before keeps what it held.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "tools/filewrite/file_write.h"
#include "tools/pngwrite/png_write.h"
#include "tools/showharness/show_harness.h"

namespace {

constexpr int shot_w = 320, shot_h = 240;

std::string shot_path(const std::string &dir, uint32_t tick)
{
    return dir + "/frame_" + std::to_string(tick) + ".png";
}

// Writes the frame under a name of its own until the run is over. False with errno set.
bool shot_write(file_run &run, const std::string &path, const uint32_t *px)
{
    std::vector<uint8_t> rgb((size_t)shot_w * shot_h * 3);
    for (int i = 0; i < shot_w * shot_h; i++) {
        rgb[3 * i] = (uint8_t)(px[i] >> 16);
        rgb[3 * i + 1] = (uint8_t)(px[i] >> 8);
        rgb[3 * i + 2] = (uint8_t)px[i];
    }
    return png_run_write(run, path, shot_w, shot_h, rgb.data(), 6);
}

// A tick is written in decimal digits only and fits 32 bits.
bool shot_parse_tick(const char *s, uint32_t *tick)
{
    if (!*s || std::strspn(s, "0123456789") != std::strlen(s) || std::strlen(s) > 10)
        return false;
    unsigned long long v = std::strtoull(s, nullptr, 10);
    if (v > UINT32_MAX)
        return false;
    *tick = (uint32_t)v;
    return true;
}

}

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: showshot OUTDIR TICK...\n");
        return 2;
    }
    std::string dir = argv[1];
    std::set<uint32_t> pending;
    for (int i = 2; i < argc; i++) {
        uint32_t tick;
        if (!shot_parse_tick(argv[i], &tick)) {
            std::fprintf(stderr, "showshot: \"%s\" is not a tick (a whole number from 0)\n", argv[i]);
            std::fprintf(stderr, "usage: showshot OUTDIR TICK...\n");
            return 2;
        }
        pending.insert(tick);
    }
    file_run run;  // the folders and frames of this run, removed again when a frame fails
    if (std::error_code ec = file_run_make_dirs(run, dir)) {
        file_run_undo(run);
        std::fprintf(stderr, "showshot: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    // The show takes seconds: a file that could not be written is told before it runs.
    for (uint32_t tick : pending)
        if (int err = png_check_writable(shot_path(dir, tick).c_str()))
            return file_run_fail(run, "showshot", shot_path(dir, tick), err);

    std::vector<uint32_t> before_first;
    std::vector<uint32_t> shown(shot_w * shot_h);
    bool have_shown = false;
    uint32_t shown_tick = 0, first_tick = 0;
    std::vector<std::string> written;  // printed after the run: the harness holds standard output
    std::string failed;                // the file that could not be written, with its errno
    int failed_errno = 0;
    auto write_shown = [&](uint32_t tick) {
        std::string path = shot_path(dir, tick);
        if (!shot_write(run, path, shown.data())) {
            failed_errno = errno;
            failed = path;
            return false;
        }
        written.push_back("frame_" + std::to_string(tick) + ".png: the frame shown at tick " +
                          std::to_string(shown_tick));
        return true;
    };
    show_result r = show_run([&](const show_frame &f) {
        if (f.index == 0)
            first_tick = f.tick;
        // Every tick before this frame's is settled: it shows the frame kept, if any.
        while (!pending.empty() && *pending.begin() < f.tick) {
            if (!have_shown)
                before_first.push_back(*pending.begin());
            else if (!write_shown(*pending.begin()))
                show_stop();
            pending.erase(pending.begin());
        }
        // With nothing left to write, the rest of the show is run only for its end figures.
        if (pending.empty())
            return;
        std::memcpy(shown.data(), f.pixels, shown.size() * 4);
        shown_tick = f.tick;
        have_shown = true;
    });
    // Until the show ends, the last frame stays on screen.
    std::vector<uint32_t> outside = before_first;
    for (uint32_t tick : pending) {
        if (!failed.empty())
            break;
        if (have_shown && tick <= r.ticks)
            write_shown(tick);
        else
            outside.push_back(tick);
    }
    // A run that has no frame to write leaves no folder either.
    if (failed.empty() && written.empty())
        file_run_undo(run);
    else if (failed.empty() && !file_run_finish(run, &failed))
        failed_errno = errno;
    if (!failed.empty())
        return file_run_fail(run, "showshot", failed, failed_errno);
    for (const std::string &line : written)
        std::printf("%s\n", line.c_str());
    std::fprintf(stderr, "showshot: %u frames over %u ticks, the show ended with status %d\n", r.frames, r.ticks, r.status);
    for (uint32_t tick : outside)
        std::fprintf(stderr, "showshot: tick %u lies outside the show (frames from tick %u to its end at "
                     "tick %u): not written\n", tick, first_tick, r.ticks);
    return outside.empty() ? 0 : 1;
}
