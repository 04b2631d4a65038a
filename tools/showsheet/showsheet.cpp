// A contact sheet of the show: a few frames of every part, at half size and labelled with the
// part's letter, from one run through the show harness. Each frame is the screen as it stands
// at evenly spread ticks of the part, so the parts that show nothing new show what stays up.
// Usage: showsheet OUT.png [FRAMES_PER_PART]

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "music/music.h"
#include "tools/assetgen/ag_font.h"
#include "tools/pngwrite/png_write.h"
#include "tools/showharness/show_harness.h"

namespace {

constexpr int ss_thumb_w = 160, ss_thumb_h = 120;   // half the frame
constexpr int ss_gap = 2;
constexpr int ss_label_w = 64;
constexpr int ss_sheet_cols = 2;                    // parts side by side
constexpr uint32_t ss_sample_ticks = 8;             // candidates every 8 ticks of a part

using ss_thumb = std::vector<uint8_t>;              // ss_thumb_w x ss_thumb_h x RGB

ss_thumb ss_screen(ss_thumb_w * ss_thumb_h * 3);    // the last frame shown, halved
std::vector<ss_thumb> ss_candidates;                // of the running part
std::vector<std::vector<ss_thumb>> ss_chosen(show_part_count);
int32_t ss_part = -1;
uint32_t ss_next_tick;
int ss_per_part = 4;

// Each thumbnail pixel is the mean of a 2x2 block of the frame.
void ss_halve(const uint32_t *px, ss_thumb &out)
{
    for (int y = 0; y < ss_thumb_h; y++)
        for (int x = 0; x < ss_thumb_w; x++) {
            const uint32_t *p = px + (2 * y) * 320 + 2 * x;
            for (int c = 0; c < 3; c++) {
                int shift = 16 - 8 * c;
                uint32_t sum = (p[0] >> shift & 255) + (p[1] >> shift & 255) + (p[320] >> shift & 255) +
                               (p[321] >> shift & 255);
                out[(y * ss_thumb_w + x) * 3 + c] = (uint8_t)((sum + 2) / 4);
            }
        }
}

// Evenly spread over the part, away from its first and last tick.
void ss_choose()
{
    if (ss_part < 0 || ss_part >= show_part_count)
        return;
    if (ss_candidates.empty())
        ss_candidates.push_back(ss_screen);
    size_t n = ss_candidates.size();
    for (int k = 0; k < ss_per_part; k++)
        ss_chosen[ss_part].push_back(ss_candidates[(size_t)((k + 0.5) * n / ss_per_part)]);
    ss_candidates.clear();
}

void ss_part_mark(int32_t part, int32_t event)
{
    if (event == 0) {
        ss_choose();
        ss_part = -1;
        return;
    }
    ss_part = part;
    ss_next_tick = music_get_ticks();
}

void ss_poll()
{
    if (ss_part < 0 || music_get_ticks() < ss_next_tick)
        return;
    ss_candidates.push_back(ss_screen);
    ss_next_tick = music_get_ticks() + ss_sample_ticks;
}

struct ss_image {
    int w, h;
    std::vector<uint8_t> rgb;
};

void ss_put(ss_image &img, const ss_thumb &t, int ox, int oy)
{
    for (int y = 0; y < ss_thumb_h; y++)
        for (int x = 0; x < ss_thumb_w * 3; x++)
            img.rgb[((size_t)(oy + y) * img.w + ox) * 3 + x] = t[(size_t)y * ss_thumb_w * 3 + x];
}

// The label in white, centred in the box (x, y, w, h).
void ss_label(ss_image &img, const char *text, int x, int y, int w, int h)
{
    ag_alpha a = ag_text("DejaVuSans-Bold.ttf", text, 22, 0);
    int ox = x + (w - a.w) / 2, oy = y + (h - a.h) / 2;
    for (int j = 0; j < a.h; j++)
        for (int i = 0; i < a.w; i++) {
            int px = ox + i, py = oy + j;
            if (px < x || px >= x + w || py < y || py >= y + h)
                continue;
            float cov = a.a[(size_t)j * a.w + i];
            for (int c = 0; c < 3; c++) {
                uint8_t &d = img.rgb[((size_t)py * img.w + px) * 3 + c];
                d = (uint8_t)(d + (255 - d) * cov + 0.5f);
            }
        }
}

// "start wait", "still" and "closing wipe" are shortened to fit the label column.
const char *ss_short_name(int32_t part)
{
    switch (part) {
    case 0:
        return "start";
    case show_part_count - 2:
        return "still";
    case show_part_count - 1:
        return "wipe";
    default:
        return show_part_name(part);
    }
}

// FRAMES_PER_PART: 1 to 16, in decimal digits only.
bool ss_parse_count(const char *s, int *count)
{
    if (!*s || std::strspn(s, "0123456789") != std::strlen(s) || std::strlen(s) > 2)
        return false;
    int v = std::atoi(s);
    if (v < 1 || v > 16)
        return false;
    *count = v;
    return true;
}

}

int main(int argc, char **argv)
{
    const char *usage = "usage: showsheet OUT.png [FRAMES_PER_PART]\n";
    if (argc < 2 || argc > 3) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (argc == 3 && !ss_parse_count(argv[2], &ss_per_part)) {
        std::fprintf(stderr, "showsheet: 1 to 16 frames a part, not \"%s\"\n%s", argv[2], usage);
        return 2;
    }
    ag_font_dir(VORTA_FONT_DIR);
    // The show takes seconds: a sheet that could not be written is told before it runs.
    if (int err = png_check_writable(argv[1])) {
        std::fprintf(stderr, "showsheet: cannot write %s: %s\n", argv[1], std::strerror(err));
        return 1;
    }

    demo_part_hook = ss_part_mark;
    show_on_poll = ss_poll;
    show_result r = show_run([](const show_frame &f) { ss_halve(f.pixels, ss_screen); });
    demo_part_hook = nullptr;
    show_on_poll = nullptr;
    if (r.status != 0) {
        std::fprintf(stderr, "showsheet: the show ended with status %d\n", r.status);
        return 1;
    }

    const int cell_w = ss_label_w + ss_per_part * (ss_thumb_w + ss_gap);
    const int cell_h = ss_thumb_h + ss_gap;
    const int rows = (show_part_count + ss_sheet_cols - 1) / ss_sheet_cols;
    ss_image sheet{ss_sheet_cols * cell_w + (ss_sheet_cols - 1) * 8, rows * cell_h - ss_gap, {}};
    sheet.rgb.assign((size_t)sheet.w * sheet.h * 3, 24);
    // Parts run down the first column, then down the second.
    for (int32_t p = 0; p < show_part_count; p++) {
        int ox = p / rows * (cell_w + 8), oy = p % rows * cell_h;
        ss_label(sheet, ss_short_name(p), ox, oy, ss_label_w, ss_thumb_h);
        for (size_t k = 0; k < ss_chosen[p].size(); k++)
            ss_put(sheet, ss_chosen[p][k], ox + ss_label_w + (int)k * (ss_thumb_w + ss_gap), oy);
    }
    errno = 0;
    if (!png_write_rgb(argv[1], sheet.w, sheet.h, sheet.rgb.data(), 9)) {
        std::fprintf(stderr, "showsheet: cannot write %s: %s\n", argv[1],
                     errno ? std::strerror(errno) : "the PNG writer failed");
        return 1;
    }
    std::fprintf(stderr, "showsheet: %d frames of %d parts, %u ticks, %dx%d\n", ss_per_part, show_part_count, r.ticks,
                 sheet.w, sheet.h);
    return 0;
}
