// Heap allocation for the engine's records and arrays.
#include <cstdlib>

#include "engine3d/scene.h"

void *scene_mem_alloc(size_t size)
{
    return std::malloc(size ? size : 1);
}

void scene_mem_free(void *p)
{
    std::free(p);
}
