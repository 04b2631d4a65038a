// The display conversion a real frame adds: each console mode's installed blitter over frames
// of the show, drawn alternately into the two pages as the console's frame show does.
#include "display/svga/vid_svga.h"
#include "display/vid.h"
#include "platform/vga.h"
#include "tools/showcost/sc.h"

namespace {

struct sc_mode {
    const char *name;
    int32_t mode;
    int32_t set_id;
};

// The keys of the mode menu, with the mode and set each one installs.
const sc_mode sc_modes[] = {
    {"key 1, 320x200 grey", G320x200x256, 3},
    {"key 2, 320x240 grey, planar", G320x240x256, 6},
    {"key 3, 360x480 raster, planar", G360x480x256, 7},
    {"key 4, 320x200 15-bit", G320x200x32K, 9},
    {"key 5, 320x200 16-bit", G320x200x64K, 12},
    {"key 6, 320x200 24-bit", G320x200x16M, 15},
    {"key 7, 320x200 32-bit", G320x200x16M32, 18},
    {"key 8, 640x480 raster", G640x480x256, 4},
    {"key 9, 640x480 15-bit", G640x480x32K, 10},
    {"key A, 640x480 16-bit", G640x480x64K, 13},
};

constexpr int sc_passes = 8;

}

std::vector<sc_mode_cost> sc_display_costs(const std::vector<std::vector<uint32_t>> &frames)
{
    std::vector<sc_mode_cost> r;
    for (const sc_mode &m : sc_modes) {
        vga_setmode(m.mode);
        vid_install(m.set_id);
        std::vector<uint64_t> ns;
        int32_t page = 0;
        // One pass first, untimed: the pages and tables are touched before the clock runs.
        for (const std::vector<uint32_t> &f : frames) {
            vid_blit(page ? graph_mem : nullptr, f.data(), 76800);
            page = 1 - page;
        }
        for (int pass = 0; pass < sc_passes; pass++)
            for (const std::vector<uint32_t> &f : frames) {
                uint64_t t = show_thread_ns();
                vid_blit(page ? graph_mem : nullptr, f.data(), 76800);
                ns.push_back(show_thread_ns() - t);
                page = 1 - page;
            }
        r.push_back(sc_mode_cost{m.name, sc_summarise(ns)});
    }
    vga_setmode(TEXT);
    return r;
}
