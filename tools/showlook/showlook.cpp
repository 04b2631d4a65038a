// How the lattice and the bounce parts of the show look, from one run through the show harness:
// the near-black share of part G left of the overlay, the brightness of the ball in part M
// before it rests, strips of parts F to H and L to N and 4x crops of the ball as PNG, and a
// hash of every frame shown, to compare two builds frame by frame.
// Usage: showlook OUTDIR
// Makes OUTDIR when missing and writes OUTDIR/frames.txt (one line a frame: tick, part, hash),
// OUTDIR/strip_<part>.png and OUTDIR/ball.png; prints the measures.
// Exit status: 0 when every file was written; 1 when one cannot be (told before the show runs
// where it can be found then), OUTDIR cannot be made, the show fails or shows no ball to
// measure; 2 for a wrong command line. A failed run says why in one line on standard error,
// prints no measures and leaves no file of its own, nor a folder that it made: the files it
// replaces keep what they held.

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "music/music.h"
#include "tools/filewrite/file_write.h"
#include "tools/pngwrite/png_write.h"
#include "tools/showharness/show_harness.h"
#include "tools/showlook/look_measure.h"

namespace {

constexpr int32_t sl_part_g = 7, sl_part_l = 12, sl_part_m = 13;
constexpr int32_t sl_strip_parts[] = {6, 7, 8, 12, 13, 14};  // F, G, H, L, M, N
constexpr int sl_strip_frames = 6;
constexpr uint32_t sl_keep_every = 8;                       // candidates for the strips
constexpr uint32_t sl_ball_rests = 539;                     // ticks after the bounce's set-up
constexpr int sl_crop = 48, sl_zoom = 4;

struct sl_frame {
    uint32_t tick;
    std::vector<uint32_t> px;
};

int32_t sl_part = -1;
uint32_t sl_loop_start[show_part_count + 1];
std::vector<double> sl_black;                         // part G, every 4th tick
std::vector<sl_frame> sl_before_rest;                 // part M before the ball rests
std::vector<sl_frame> sl_after_rest;                  // a few of part M after it
std::vector<std::vector<sl_frame>> sl_strip_candidates(show_part_count);
std::string sl_frames;                                // the lines of frames.txt
std::string sl_report;                                // the measures, printed when all is written

void sl_say(const char *format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    sl_report += line;
}

void sl_mark(int32_t part, int32_t event)
{
    if (event == 1 && part < show_part_count) {
        sl_part = part;
        sl_loop_start[part] = music_get_ticks();
    } else {
        sl_part = -1;
    }
}

uint64_t sl_hash(const uint32_t *px)
{
    uint64_t h = 1469598103934665603u;
    for (int i = 0; i < 320 * 240; i++) {
        h ^= px[i];
        h *= 1099511628211u;
    }
    return h;
}

bool sl_is_strip_part(int32_t part)
{
    for (int32_t p : sl_strip_parts)
        if (p == part)
            return true;
    return false;
}

void sl_on_frame(const show_frame &f)
{
    char line[64];
    std::snprintf(line, sizeof line, "%u %s %016llx\n", f.tick, sl_part >= 0 ? show_part_name(sl_part) : "-",
                  (unsigned long long)sl_hash(f.pixels));
    sl_frames += line;
    if (sl_part < 0)
        return;
    uint32_t rel = f.tick - sl_loop_start[sl_part];
    if (sl_part == sl_part_g && rel % 4 == 0)
        sl_black.push_back(look_black_share(f.pixels));
    if (sl_part == sl_part_m) {
        uint32_t t = f.tick - sl_loop_start[sl_part_l];
        if (t < sl_ball_rests)
            sl_before_rest.push_back(sl_frame{f.tick, std::vector<uint32_t>(f.pixels, f.pixels + 76800)});
        else if ((t - sl_ball_rests) % 100 == 50)
            sl_after_rest.push_back(sl_frame{f.tick, std::vector<uint32_t>(f.pixels, f.pixels + 76800)});
    }
    if (sl_is_strip_part(sl_part) && rel % sl_keep_every == 0)
        sl_strip_candidates[sl_part].push_back(sl_frame{f.tick, std::vector<uint32_t>(f.pixels, f.pixels + 76800)});
}

struct sl_image {
    int w, h;
    std::vector<uint8_t> rgb;
};

void sl_put(sl_image &img, const uint32_t *px, int pw, int x0, int y0, int w, int h, int zoom, int ox)
{
    for (int y = 0; y < h * zoom; y++)
        for (int x = 0; x < w * zoom; x++) {
            uint32_t p = px[(size_t)(y0 + y / zoom) * pw + x0 + x / zoom];
            uint8_t *d = &img.rgb[((size_t)y * img.w + ox + x) * 3];
            d[0] = (uint8_t)(p >> 16), d[1] = (uint8_t)(p >> 8), d[2] = (uint8_t)p;
        }
}

std::string sl_strip_name(int32_t part)
{
    return std::string("strip_") + show_part_name(part) + ".png";
}

// The strip of every part that has frames to show, with its name.
std::vector<std::pair<std::string, sl_image>> sl_strips()
{
    std::vector<std::pair<std::string, sl_image>> strips;
    for (int32_t part : sl_strip_parts) {
        const std::vector<sl_frame> &c = sl_strip_candidates[part];
        if (c.empty())
            continue;
        sl_image img{sl_strip_frames * 322 - 2, 240, {}};
        img.rgb.assign((size_t)img.w * img.h * 3, 40);
        sl_say("strip %s: ticks", show_part_name(part));
        for (int k = 0; k < sl_strip_frames; k++) {
            const sl_frame &f = c[(size_t)((k + 0.5) * c.size() / sl_strip_frames)];
            sl_put(img, f.px.data(), 320, 0, 0, 320, 240, 1, k * 322);
            sl_say(" %u", f.tick);
        }
        sl_say("\n");
        strips.emplace_back(sl_strip_name(part), std::move(img));
    }
    return strips;
}

// Per channel, the median of nine frames spread over the ball's hops: the background alone.
std::vector<uint32_t> sl_background()
{
    std::vector<uint32_t> bg(76800);
    size_t n = sl_before_rest.size();
    for (int i = 0; i < 76800; i++) {
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            uint8_t v[9];
            for (int k = 0; k < 9; k++)
                v[k] = (uint8_t)(sl_before_rest[(size_t)((k + 0.5) * n / 9)].px[i] >> shift);
            std::sort(v, v + 9);
            out |= (uint32_t)v[4] << shift;
        }
        bg[i] = out;
    }
    return bg;
}

struct sl_box {
    int x0 = 320, y0 = 240, x1 = -1, y1 = -1;
};

// The ball's crop: 48 x 48 around the centre of the box, kept within rows 0 to 154.
void sl_crop_origin(const sl_box &b, int &cx, int &cy)
{
    cx = std::clamp((b.x0 + b.x1) / 2 - sl_crop / 2, 0, 320 - sl_crop);
    cy = std::clamp((b.y0 + b.y1) / 2 - sl_crop / 2, 0, look_render_rows - sl_crop);
}

// The ball's measures, and its crops into img; false when part M shows no ball to measure.
bool sl_ball(sl_image &img)
{
    if (sl_before_rest.size() < 9)
        return false;
    std::vector<uint32_t> bg = sl_background();
    std::vector<double> means;
    double sum = 0;
    size_t count = 0, fewest = (size_t)-1, most = 0;
    std::vector<sl_box> boxes;
    for (const sl_frame &f : sl_before_rest) {
        double s = 0;
        size_t n = 0;
        sl_box b;
        for (int y = 0; y < look_render_rows; y++)
            for (int x = 0; x < 320; x++) {
                uint32_t p = f.px[(size_t)y * 320 + x];
                if (p == bg[(size_t)y * 320 + x])
                    continue;
                s += look_luma(p), n++;
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
            }
        boxes.push_back(b);
        if (n == 0)
            continue;
        means.push_back(s / n);
        sum += s, count += n;
        fewest = std::min(fewest, n), most = std::max(most, n);
    }
    if (means.empty())
        return false;
    sl_say("part M before the ball rests: %zu frames, ball pixels %zu to %zu a frame\n", sl_before_rest.size(),
           fewest, most);
    sl_say("ball luma: mean of frame means %.1f, median %.1f, lowest %.1f, highest %.1f, all pixels %.1f\n",
           [&] { double t = 0; for (double m : means) t += m; return t / means.size(); }(), look_median(means),
           *std::min_element(means.begin(), means.end()), *std::max_element(means.begin(), means.end()),
           sum / count);

    // Crops: four frames before the rest, and the frames kept after it around the last box.
    std::vector<std::pair<const sl_frame *, sl_box>> crops;
    for (int k = 0; k < 4; k++) {
        size_t i = (size_t)((k + 0.5) * sl_before_rest.size() / 4);
        crops.push_back({&sl_before_rest[i], boxes[i]});
    }
    for (const sl_frame &f : sl_after_rest)
        crops.push_back({&f, boxes.back()});
    int cell = sl_crop * sl_zoom;
    img = sl_image{(int)crops.size() * (cell + 4) - 4, cell, {}};
    img.rgb.assign((size_t)img.w * img.h * 3, 40);
    sl_say("ball crops: ticks");
    for (size_t k = 0; k < crops.size(); k++) {
        int cx, cy;
        sl_crop_origin(crops[k].second, cx, cy);
        sl_put(img, crops[k].first->px.data(), 320, cx, cy, sl_crop, sl_crop, sl_zoom, (int)k * (cell + 4));
        sl_say(" %u", crops[k].first->tick);
    }
    sl_say("\n");
    return true;
}

// Every file that a run writes, below OUTDIR.
std::vector<std::string> sl_file_names()
{
    std::vector<std::string> names{"frames.txt", "ball.png"};
    for (int32_t part : sl_strip_parts)
        names.push_back(sl_strip_name(part));
    return names;
}

}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: showlook OUTDIR\n");
        return 2;
    }
    std::string dir = argv[1];
    file_run run;  // the folders and files of this run, removed again when it fails
    if (std::error_code ec = file_run_make_dirs(run, dir)) {
        file_run_undo(run);
        std::fprintf(stderr, "showlook: cannot make %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    // The show takes seconds: a file that could not be written is told before it runs.
    for (const std::string &name : sl_file_names())
        if (int err = png_check_writable((dir + "/" + name).c_str()))
            return file_run_fail(run, "showlook", dir + "/" + name, err);

    demo_part_hook = sl_mark;
    show_result r = show_run(sl_on_frame);
    demo_part_hook = nullptr;
    if (r.status != 0) {
        file_run_undo(run);
        std::fprintf(stderr, "showlook: the show ended with status %d\n", r.status);
        return 1;
    }

    sl_say("part G: %zu samples every 4th tick; near-black share left of the overlay: median %.3f, "
           "highest %.3f, longest stretch above 0.70: %d samples (%d ticks)\n",
           sl_black.size(), look_median(sl_black),
           sl_black.empty() ? 0.0 : *std::max_element(sl_black.begin(), sl_black.end()),
           look_longest_run_above(sl_black, 0.70), 4 * look_longest_run_above(sl_black, 0.70));
    sl_image ball;
    if (!sl_ball(ball)) {
        file_run_undo(run);
        std::fprintf(stderr, "showlook: part M shows no ball to measure (%zu frames before it rests)\n",
                     sl_before_rest.size());
        return 1;
    }
    if (!file_run_write_aside(run, dir + "/frames.txt", (const uint8_t *)sl_frames.data(), sl_frames.size()))
        return file_run_fail(run, "showlook", dir + "/frames.txt", errno);
    std::vector<std::pair<std::string, sl_image>> pictures{{"ball.png", std::move(ball)}};
    for (auto &strip : sl_strips())
        pictures.push_back(std::move(strip));
    for (const auto &[name, img] : pictures)
        if (!png_run_write(run, dir + "/" + name, img.w, img.h, img.rgb.data(), 6))
            return file_run_fail(run, "showlook", dir + "/" + name, errno);
    std::string failed;
    if (!file_run_finish(run, &failed))
        return file_run_fail(run, "showlook", failed, errno);
    std::fputs(sl_report.c_str(), stdout);
    std::fprintf(stderr, "showlook: %u frames over %u ticks, exit status %d\n", r.frames, r.ticks, r.status);
    return 0;
}
