// Fuzz helper: the per-process scratch file, in memory-backed storage where there is some.
#include "fuzz/t3ds/fuzz_file.h"

#include <cstdio>
#include <string>
#include <unistd.h>

const char *fuzz_write_file(const uint8_t *data, size_t size)
{
    static std::string path;
    if (path.empty()) {
        const char *dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        path = std::string(dir) + "/vorta_fuzz_" + std::to_string(getpid()) + ".bin";
    }
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return nullptr;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    ok = std::fclose(f) == 0 && ok;
    return ok ? path.c_str() : nullptr;
}
