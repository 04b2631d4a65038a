// Fuzz target: the camera track reader, from memory and from a file, and the keyframed camera
// evaluated over the track it read, at the ends, on the way and just outside the range.
#include <cstdlib>

#include "engine3d/kf_camera.h"
#include "engine3d/t3ds.h"
#include "fuzz/t3ds/fuzz_file.h"

static void fuzz_camera_fly(const kf_camera_track &track)
{
    static const double percents[] = {-0.001, 0, 0.5, 12.5, 33.3, 50, 66.6, 99.99, 100, 100.001};
    scene s;
    if (scene_init(&s) != 0)
        return;
    for (double p : percents)
        kf_camera_eval(&s, &track, p);
    scene_free(&s);
}

static void fuzz_camera_release(kf_camera_track &track)
{
    std::free(track.pos_keys);
    std::free(track.roll_keys);
    std::free(track.target_keys);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kf_camera_track track{};
    if (t3ds_load_camera_track(asset_ref{data, (uint32_t)size}, "Camera01", &track) == 0)
        fuzz_camera_fly(track);
    fuzz_camera_release(track);

    const char *path = fuzz_write_file(data, size);
    if (path) {
        kf_camera_track from_file{};
        if (t3ds_load_camera_track_file(path, "Camera01", &from_file) == 0)
            fuzz_camera_fly(from_file);
        fuzz_camera_release(from_file);
    }
    return 0;
}
