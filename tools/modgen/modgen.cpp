// Writes the built-in music module to the file named on the command line.
#include "tools/modgen/mg_score.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: modgen OUTFILE\n");
        return 2;
    }
    std::vector<uint8_t> mod = mg_build_module();
    FILE *f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(mod.data(), 1, mod.size(), f) != mod.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "modgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
