// Runs the whole show through the harness and prints, as Markdown, the CPU time of every
// part's frames and set-ups, the display conversion of each console mode and one music tick
// of each sound device. Usage: showcost
#include <algorithm>
#include <cstdio>

#include "assets/assets.h"
#include "tools/showcost/sc.h"

namespace {

// What each part shows, and the set-up calls that run before its loop.
struct sc_part_text {
    // Text for the first table's subject column.
    const char *subject;
    // Text for the set-up table. Part 0's entry is replaced there by the start-up row.
    const char *setup;
};

// Indexed by part number, in the order show_part_name names them.
const sc_part_text sc_parts[show_part_count] = {
    {"black screen until the first row plays (Esc poll only)", "none"},
    {"the opening picture comes out of black", "none"},
    {"the title picture wipes over the opening", "decode `pic_wipe2`, `pic_title`"},
    {"shadow scene", "`fx_shadow_init`, one shadow frame"},
    {"the curtain wipes over the shadow scene", "`fx_curtain_init`, decode `pic_wipe5`"},
    {"curtain", "`fx_shadow_free`"},
    {"the curtain fades into the lattice", "`fx_lattice_init`"},
    {"lattice", "`fx_curtain_free`"},
    {"the credits wipe over the lattice (no tick wait)", "decode `pic_wipe6`, `pic_credits`"},
    {"the credits stand still (Esc poll only)", "`fx_lattice_free`, `fx_vortex_init`, `fx_shatter_init`"},
    {"the credits shatter over the vortex", "convert the credits"},
    {"vortex", "`fx_shatter_free`"},
    {"the bounce scene wipes over the vortex", "`fx_bounce_init`, decode `pic_wipe1`"},
    {"bounce", "`fx_vortex_free`"},
    {"the bounce fades into the sprite", "`fx_sprite_init`"},
    {"sprite", "`fx_bounce_free`"},
    {"the sprite fades into the fire", "`fx_fire_init`, clear the canvas"},
    {"fire", "`fx_sprite_free`"},
    {"the fire fades into the orbit scene", "`fx_orbit_init`"},
    {"orbit", "none"},
    {"the balls wipe over the orbit scene", "`fx_balls_init`, decode `pic_wipe3`"},
    {"balls", "`fx_orbit_free`"},
    {"the closing picture (Esc poll only)", "`fx_balls_free`, decode, convert and show `pic_final`"},
    {"the closing picture wipes to black", "decode `pic_wipe5`"},
};

// Seventy ticks a second, about 14.286 ms each, printed as 14.3.
constexpr double sc_tick_ms = 1000.0 / 70.0;

void sc_print_summary_row(const char *name, const sc_summary &s)
{
    std::printf("| %s | %u | %.3f | %.3f | %.3f |\n", name, s.count, s.median_ms, s.p99_ms, s.worst_ms);
}

}

int main(int argc, char **)
{
    if (argc != 1) {
        std::fprintf(stderr, "usage: showcost\n");
        return 2;
    }
    // The show's loader converts the built-in module in place: keep the stored bytes first.
    std::vector<uint8_t> module(mod_music.data, mod_music.data + mod_music.size);

    // Only a run that ended with status 0 supplies the samples and part times below.
    sc_show show = sc_run_show();
    if (show.status != 0) {
        std::fprintf(stderr, "showcost: the show ended with status %d\n", show.status);
        return 1;
    }
    std::vector<sc_mode_cost> modes = sc_display_costs(show.samples);
    // sc_music_costs copies module again for each device, so this one copy serves all three.
    std::vector<sc_device_cost> devices = sc_music_costs(module);

    std::printf("CPU time of the show's frames, one run through the show harness (`build/tools/showcost/showcost`):\n"
                "each pass of a part's loop from one Esc poll to the next, without the set-up calls between\n"
                "the parts, the harness's clock ticks, the display conversion and the sound (below);\n"
                "nearest-rank median and 99th percentile; %u ticks.\n\n",
                show.ticks);
    std::printf("| part | subject | from tick | frames | median ms | 99th %% ms | worst ms | set-up before it ms |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    std::vector<double> medians;
    // The trackers start at 0 and part 0. Strict comparisons keep the earliest part on ties, and
    // part 0 is named if every value is 0.
    double worst_p99 = 0, worst_setup = 0;
    int32_t worst_p99_part = 0, worst_setup_part = 0;
    for (int32_t p = 0; p < show_part_count; p++) {
        sc_summary s = sc_summarise(show.frames[p]);
        double setup_ms = (double)show.setup_ns[p] / 1e6;
        // A part with no passes prints count 0 and zero times, from sc_summarise's empty case.
        std::printf("| %s | %s | %u | %u | %.3f | %.3f | %.3f | %.3f |\n", show_part_name(p), sc_parts[p].subject,
                    show.first_tick[p], s.count, s.median_ms, s.p99_ms, s.worst_ms, setup_ms);
        medians.push_back(s.median_ms);
        if (s.p99_ms > worst_p99) {
            worst_p99 = s.p99_ms;
            worst_p99_part = p;
        }
        if (setup_ms > worst_setup) {
            worst_setup = setup_ms;
            worst_setup_part = p;
        }
    }
    // medians[size / 2] is the upper of the two middle values when the count is even. Parts
    // without frames count as 0 ms.
    std::sort(medians.begin(), medians.end());
    std::printf("\nHighest 99th percentile: %.3f ms (%s; target 2 ms). Median of the parts' medians: %.3f ms "
                "(target 0.5 ms).\n",
                worst_p99, show_part_name(worst_p99_part), medians[medians.size() / 2]);

    std::printf("\nSet-up calls between the parts (target: none longer than a tick, %.1f ms):\n\n", sc_tick_ms);
    std::printf("| before part | calls | CPU ms |\n|---|---|---|\n");
    std::printf("| start wait | start-up: clear and show two frames, load the music, decode `pic_wipe1`, `pic_opening` | %.3f |\n",
                (double)show.startup_ns / 1e6);
    // Starts at 1 because the start-up row above stands in for part 0.
    for (int32_t p = 1; p < show_part_count; p++)
        std::printf("| %s | %s | %.3f |\n", show_part_name(p), sc_parts[p].setup, (double)show.setup_ns[p] / 1e6);
    std::printf("\nLongest set-up between parts: %.3f ms (before %s).\n", worst_setup, show_part_name(worst_setup_part));

    std::printf("\nWhat a real frame adds. Display conversion of one frame per console mode (%zu frames of the show, "
                "each 8 times):\n\n",
                show.samples.size());
    std::printf("| console mode | blits | median ms | 99th %% ms | worst ms |\n|---|---|---|---|---|\n");
    // modes always has one entry per console mode in sc_modes, so modes[0] exists. The pointer
    // stays valid because modes is not changed after this.
    const sc_mode_cost *slowest = &modes[0];
    for (const sc_mode_cost &m : modes) {
        sc_print_summary_row(m.name, m.cost);
        if (m.cost.median_ms > slowest->cost.median_ms)
            slowest = &m;
    }
    std::printf("\nSlowest console mode: %s, %.3f ms a frame.\n", slowest->name, slowest->cost.median_ms);

    std::printf("\nOne music tick of each sound device over the whole song (signal handler work):\n\n");
    std::printf("| sound device | ticks | median ms | 99th %% ms | worst ms |\n|---|---|---|---|---|\n");
    for (const sc_device_cost &d : devices)
        sc_print_summary_row(d.name, d.cost);

    double worst_tick = 0;
    for (const sc_device_cost &d : devices)
        worst_tick = std::max(worst_tick, d.cost.p99_ms);
    // The sum adds the worst part's 99th percentile, the slowest mode's median and the worst
    // device's 99th percentile. For example, 1.2 + 0.8 + 0.3 = 2.3 ms of the 14.3 ms tick.
    std::printf("\nWorst case of a frame: %.3f ms (highest part 99th percentile) + %.3f ms (slowest mode) + %.3f ms "
                "(highest device 99th percentile) = %.3f ms of the %.1f ms tick.\n",
                worst_p99, slowest->cost.median_ms, worst_tick, worst_p99 + slowest->cost.median_ms + worst_tick,
                sc_tick_ms);
    return 0;
}
