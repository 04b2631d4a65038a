// Fuzz target: textures sampled from IFF pictures, from memory and from a file. Every texture
// made is released again, so leaks show.
#include "engine3d/mesh_file.h"
#include "engine3d/texture.h"
#include "fuzz/t3ds/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    uint8_t palette[768];
    tex_free(tex_from_iff(asset_ref{data, (uint32_t)size}, palette));
    const char *path = fuzz_write_file(data, size);
    if (path)
        tex_free(tex_from_iff_file(path, palette));
    return 0;
}
