// Fuzz target: multi-object mesh files, and the dispatcher that tries every mesh format.
#include "engine3d/mesh_file.h"
#include "fuzz/t3ds/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *path = fuzz_write_file(data, size);
    if (!path)
        return 0;
    scene s;
    if (scene_init(&s) == 0) {
        scene_load_multi_file(path, &s);
        scene_free_objects(&s);
        scene_load_file(path, &s);
        scene_free_objects(&s);
        scene_free(&s);
    }
    return 0;
}
