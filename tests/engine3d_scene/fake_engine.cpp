// Recording rasteriser interface and a failing-on-demand allocator for the engine tests.
#include "fake_engine.h"

#include <cstdlib>

#include "engine3d/scene.h"

// Rasteriser state written by the poly_* calls below; poly_width and poly_height also size the
// z-buffer that poly_zbuffer_enable allocates.
void *poly_target = nullptr;
int32_t poly_width = 320;
int32_t poly_height = 200;
int32_t poly_bpp = 8;
texture *poly_tex1 = nullptr;
texture *poly_tex2 = nullptr;
uint32_t *poly_zbuffer = nullptr;

std::vector<fake_polygon> fake_drawn;
std::vector<int32_t> fake_mode_calls;
int fake_zbuffer_enables = 0;
int fake_zbuffer_disables = 0;
int fake_alloc_fail_at = 0;
int fake_alloc_calls = 0;
int fake_live_blocks = 0;

// Last mode word, stamped onto each recorded polygon; it is -1 until the first poly_set_mode call,
// and fake_reset leaves it as it is.
static int32_t fake_mode = -1;

// fake_live_blocks is not cleared, so EngineTest can measure leaks against the count at SetUp.
void fake_reset()
{
    fake_drawn.clear();
    fake_mode_calls.clear();
    fake_zbuffer_enables = 0;
    fake_zbuffer_disables = 0;
    fake_alloc_fail_at = 0;
    fake_alloc_calls = 0;
}

int32_t poly_set_screen(int32_t width, int32_t height, int32_t bits)
{
    poly_width = width;
    poly_height = height;
    poly_bpp = bits;
    return 0;
}

// Slot 1 selects the first texture; any other slot value writes poly_tex2.
void poly_set_texture(texture *tex, int32_t slot)
{
    (slot == 1 ? poly_tex1 : poly_tex2) = tex;
}

int32_t poly_zbuffer_enable(int32_t on)
{
    // Freeing first lets a second enable replace the buffer instead of losing it; the buffer comes
    // from calloc rather than scene_mem_alloc, so it never counts in fake_live_blocks.
    std::free(poly_zbuffer);
    poly_zbuffer = nullptr;
    if (on) {
        fake_zbuffer_enables++;
        poly_zbuffer = (uint32_t *)std::calloc((size_t)poly_width * poly_height, 4);
    } else {
        fake_zbuffer_disables++;
    }
    return 0;
}

int32_t poly_set_mode(raster_mode mode)
{
    fake_mode = mode;
    fake_mode_calls.push_back(mode);
    return 0;
}

void poly_draw(int32_t n, const raster_vertex *v)
{
    // The vertices are copied, so a record keeps its values after the caller reuses its array.
    fake_drawn.push_back({fake_mode, poly_tex1, poly_tex2, std::vector<raster_vertex>(v, v + n)});
}

void *scene_mem_alloc(size_t size)
{
    // The failing call is counted too, but it adds no live block.
    if (++fake_alloc_calls == fake_alloc_fail_at)
        return nullptr;
    fake_live_blocks++;
    // A zero size is raised to 1 so that a null result means only the planned failure.
    return std::malloc(size ? size : 1);
}

void scene_mem_free(void *p)
{
    // Null frees leave the live count alone.
    if (p)
        fake_live_blocks--;
    std::free(p);
}
