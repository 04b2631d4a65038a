// Writes the built-in music module to the file named on the command line, whole or not at all.
#include "tools/filewrite/file_write.h"
#include "tools/modgen/mg_score.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: modgen OUTFILE\n");
        return 2;
    }
    std::vector<uint8_t> mod = mg_build_module();
    if (!file_write_whole(argv[1], mod.data(), mod.size())) {
        std::fprintf(stderr, "modgen: cannot write %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    return 0;
}
