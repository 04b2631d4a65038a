// Renders the show synchronously and writes the frames shown at the given ticks as PPM files.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "tools/showharness/show_harness.h"

static bool write_ppm(const std::string &path, const uint32_t *px)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n320 240\n255\n");
    for (int i = 0; i < 320 * 240; i++) {
        unsigned char rgb[3] = {(unsigned char)(px[i] >> 16), (unsigned char)(px[i] >> 8), (unsigned char)px[i]};
        std::fwrite(rgb, 1, 3, f);
    }
    return std::fclose(f) == 0;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: showshot OUTDIR TICK...\n");
        return 2;
    }
    std::string dir = argv[1];
    std::set<uint32_t> wanted;
    for (int i = 2; i < argc; i++)
        wanted.insert((uint32_t)std::strtoul(argv[i], nullptr, 10));
    bool ok = true;
    show_result r = show_run([&](const show_frame &f) {
        auto it = wanted.lower_bound(f.tick);
        if (it != wanted.end() && *it == f.tick) {
            std::string path = dir + "/frame_" + std::to_string(f.tick) + ".ppm";
            ok &= write_ppm(path, f.pixels);
            wanted.erase(it);
        }
    });
    std::fprintf(stderr, "showshot: %u frames over %u ticks, exit status %d\n", r.frames, r.ticks, r.status);
    return ok ? 0 : 1;
}
