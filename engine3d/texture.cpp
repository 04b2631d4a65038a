// Texture storage and textures sampled from IFF pictures.
#include <cstdlib>
#include <cstring>

#include "engine3d/texture.h"

constexpr int tex_align = 1024;
constexpr int tex_lead = 2048;

// The texture starts 2,048 bytes past the block's start rounded down to 1,024, so between
// 1,025 and 2,048 bytes in; the word before it keeps the block for tex_free.
texture *tex_alloc(int32_t bits)
{
    size_t bytes = (size_t)((bits + 7) / 8) * tex_texels + tex_lead;
    uint8_t *block = (uint8_t *)malloc(bytes);
    if (!block)
        return nullptr;
    texture *tex = block + tex_lead - ((uintptr_t)block & (tex_align - 1));
    memcpy(tex - sizeof block, &block, sizeof block);
    return tex;
}

void tex_free(texture *tex)
{
    if (!tex)
        return;
    uint8_t *block;
    memcpy(&block, tex - sizeof block, sizeof block);
    free(block);
}
