// 32-bit span fillers: texel words copied unchanged, their target rows, the integer z-buffer,
// and modes without a 32-bit filler of their own.
#include "field.h"

namespace {

constexpr uint32_t background = 0x00777777;

uint32_t word_tex(int u, int v)
{
    return 0xC0000000u | field_tex1(field_index(u, v)) << 16 | (uint32_t)field_index(u, v);
}

class Fill32Test : public RasterTest {
protected:
    void setup32(int w, int h)
    {
        target(w, h, 32);
        for (int i = 0; i < w * h; i++)
            ((uint32_t *)poly_target)[i] = background;
        poly_tex1 = make_texture(32, [](int u, int v) { return word_tex(u, v); });
    }
};

TEST_F(Fill32Test, TextureWordsLandOnTheirRows)
{
    struct {
        const char *name;
        raster_mode mode;
        int row_shift;
        int target_w, x0;
        bool env;   // the u, v slots carry env_u, env_v
    } cases[] = {
        {"texture", 4, 0, 16, 2, false},
        {"texture clipped at both sides", 4, 0, 8, -3, false},
        {"environment slots", 8, 0, 16, 2, true},
        {"z-buffered, one row lower", 36, 1, 16, 2, false},
        {"z-buffered clipped", 36, 1, 8, -3, false},
        {"z-buffered environment slots", 40, 1, 16, 2, true},
    };
    field f;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setup32(c.target_w, 8);
        ASSERT_EQ(poly_zbuffer_enable(1), 0);
        memset(poly_zbuffer, 0xFF, (size_t)width * height * 4);
        EXPECT_EQ(poly_set_mode(c.mode), 0);
        std::vector<raster_vertex> v = f.rect(c.x0, 1, 10, 5);
        poly_draw(4, v.data());
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                int r = y - c.row_shift;
                bool inside = r >= 1 && r <= 4 && x >= c.x0 && x <= 10;
                uint32_t want = c.env ? word_tex(field::env_u(x), field::env_v(r)) : word_tex(f.u(x), f.v(r));
                ASSERT_EQ(px32(x, y), inside ? want : background) << x << ", " << y;
            }
        EXPECT_TRUE(guards_intact());
        poly_zbuffer_enable(0);
    }
}

// Where the stored word is 0x9C4000 (distance 40,000), a farther or equal pixel leaves pixel
// and word, a nearer one replaces both.
TEST_F(Fill32Test, IntegerZBufferAtDistance40000)
{
    struct {
        int depth;
        bool drawn;
    } cases[] = {{40001, false}, {40000, false}, {39999, true}, {1, true}};
    for (const auto &c : cases) {
        setup32(8, 6);
        ASSERT_EQ(poly_zbuffer_enable(1), 0);
        for (int i = 0; i < 48; i++)
            poly_zbuffer[i] = 0x9C4000;
        std::vector<raster_vertex> v = field().rect(1, 1, 5, 4);
        for (raster_vertex &r : v)
            r.depth = c.depth;
        poly_set_mode(40);
        poly_draw(4, v.data());
        EXPECT_EQ(poly_zbuffer[3 * 8 + 3], c.drawn ? (uint32_t)c.depth * 256 : 0x9C4000u) << c.depth;
        EXPECT_EQ(px32(3, 3) == background, !c.drawn) << c.depth;
        poly_zbuffer_enable(0);
    }
}

// Mode 140 has no 32-bit filler: the slot-1 texture is drawn plainly, texel 0 included, on
// the rows of the affine texture filler.
TEST_F(Fill32Test, ModeWithoutA32BitFillerDrawsThePlainTexture)
{
    setup32(16, 8);
    poly_tex1 = make_texture(32, [](int u, int) { return u % 8 ? 0xAB000000u | (uint32_t)u : 0u; });
    EXPECT_EQ(poly_set_mode(140), 1);
    field f;
    std::vector<raster_vertex> v = f.rect(2, 1, 10, 5);
    poly_draw(4, v.data());
    for (int x = 2; x <= 10; x++) {
        int u = f.u(x);
        EXPECT_EQ(px32(x, 1), u % 8 ? 0xAB000000u | (uint32_t)u : 0u) << x;
    }
    EXPECT_EQ(px32(5, 5), background);
}

}   // namespace
