// Fuzz target: mesh stream files.
#include "engine3d/mesh_file.h"
#include "fuzz/t3ds/fuzz_file.h"

// Each input goes through the scratch file into the mesh stream loader, and the loaded result is
// passed to obj_free.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *path = fuzz_write_file(data, size);
    if (path)
        obj_free(obj_load_stream_file(path));
    return 0;
}
