// Fuzz target: the 3DS reader, meshes and camera track from memory, the editor camera from a
// file. Everything a load made is released again, so leaks show.
#include <cstdlib>

#include "engine3d/t3ds.h"
#include "fuzz/t3ds/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    asset_ref image{data, (uint32_t)size};
    scene s;
    if (scene_init(&s) == 0) {
        t3ds_load_meshes(image, &s);
        scene_free_objects(&s);
        scene_free(&s);
    }

    kf_camera_track track{};
    t3ds_load_camera_track(image, "Camera01", &track);
    std::free(track.pos_keys);
    std::free(track.roll_keys);
    std::free(track.target_keys);

    const char *path = fuzz_write_file(data, size);
    if (path) {
        scene cam;
        if (t3ds_load_scene_camera_file(path, 1, &cam) == 0)
            scene_free(&cam);
    }
    return 0;
}
