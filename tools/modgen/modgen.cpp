// Writes the built-in music module.
// Stand-in: a silent 12-channel module of one empty pattern until the composed one lands.
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: modgen OUTFILE\n");
        return 2;
    }
    std::vector<unsigned char> mod(1084 + 64 * 12 * 4, 0);
    std::memcpy(mod.data(), "vorta stand-in", 14);
    mod[950] = 1;      // song length
    mod[951] = 0;      // restart
    std::memcpy(&mod[1080], "12CH", 4);
    FILE *f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(mod.data(), 1, mod.size(), f) != mod.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "modgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
