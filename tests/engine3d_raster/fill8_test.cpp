// 8-bit span fillers: the texel, shade and depth each one writes at every pixel of a rectangle,
// unclipped and clipped at both sides.
#include <functional>

#include "field.h"

namespace {

constexpr uint8_t background = 0x77;

struct FillCase {
    const char *name;
    raster_mode mode;
    int row_shift;   // target row = table row + row_shift
    // Expected pixel at column x on table row r for the field f.
    std::function<int(const field &f, int x, int r)> pixel;
};

int t1(int u, int v)
{
    return (int)field_tex1(field_index(u, v));
}

int t2(int u, int v)
{
    return (int)field_tex2(field_index(u, v));
}

const FillCase fill_cases[] = {
    {"texture", 4, 0, [](const field &f, int x, int r) { return t1(f.u(x), f.v(r)); }},
    {"texture through the environment slots", 8, 0,
     [](const field &, int x, int r) { return t1(field::env_u(x), field::env_v(r)); }},
    {"Gouraud", 2, 1, [](const field &, int x, int) { return field::level(x); }},
    {"shaded texture", 6, 1,
     [](const field &f, int x, int r) { return (t1(f.u(x), f.v(r)) + field::level(x)) & 255; }},
    {"z-buffered texture", 36, 1, [](const field &f, int x, int r) { return t1(f.u(x), f.v(r)); }},
    {"z-buffered texture through the environment slots", 40, 1,
     [](const field &, int x, int r) { return t1(field::env_u(x), field::env_v(r)); }},
    {"environment", 12, 1,
     [](const field &f, int x, int r) {
         return (t1(f.u(x), f.v(r)) + t2(field::env_u(x) & 255, field::env_v(r))) & 255;
     }},
    {"keyed environment", 140, 1,
     [](const field &f, int x, int r) {
         int t = t1(f.u(x) & 255, f.v(r));
         return t ? (t + t2(field::env_u(x) & 255, field::env_v(r))) & 255 : background;
     }},
};

struct Geometry {
    const char *name;
    int target_w;
    int x0, x1;
    int u0;
};

const Geometry geometries[] = {
    {"inside", 16, 2, 10, 0},
    {"clipped at both sides", 8, -3, 10, 0},
    {"u past 255", 16, 2, 10, 240},
};

class Fill8Test : public FieldTest {
protected:
    void run(const FillCase &c, const Geometry &g)
    {
        SCOPED_TRACE(std::string(c.name) + ", " + g.name);
        field f;
        f.u0 = g.u0;
        target(g.target_w, 8);
        fill8(background);
        use_field_textures();
        ASSERT_EQ(poly_zbuffer_enable(1), 0);
        for (int i = 0; i < width * height; i++)
            poly_zbuffer[i] = 0xFFFFFFFF;

        draw(c.mode, f.rect(g.x0, 1, g.x1, 5));
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                int r = y - c.row_shift;
                bool inside = r >= 1 && r <= 4 && x >= g.x0 && x <= g.x1;
                ASSERT_EQ(px8(x, y), inside ? c.pixel(f, x, r) : background) << "at " << x << ", " << y;
            }
        EXPECT_TRUE(guards_intact());
        poly_zbuffer_enable(0);
    }
};

TEST_F(Fill8Test, EveryPixelTakesItsTexelAndShade)
{
    for (const FillCase &c : fill_cases)
        for (const Geometry &g : geometries)
            run(c, g);
}

// The z-buffer word holds depth x 256; a pixel is drawn where the stored word is greater
// (unsigned), which then takes the pixel's own value.
TEST_F(Fill8Test, IntegerZBufferTestAndWrite)
{
    struct {
        const char *name;
        uint32_t stored;
        int first_drawn, last_drawn;   // columns of the 2..10 rectangle that are drawn
    } cases[] = {
        {"farthest lets every pixel through", 0xFFFFFFFF, 2, 10},
        {"zero blocks every pixel", 0, 11, 10},
        {"equal depth does not draw", (uint32_t)field::depth(6) * 256, 2, 5},
        {"top bit set counts as far", 0x80000000, 2, 10},
    };
    field f;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        target(16, 8);
        fill8(background);
        poly_tex1 = make_texture(8, [](int u, int v) { return field_tex1(u + 256 * v); });
        ASSERT_EQ(poly_zbuffer_enable(1), 0);
        for (int i = 0; i < width * height; i++)
            poly_zbuffer[i] = c.stored;
        draw(36, f.rect(2, 1, 10, 5));
        for (int x = 2; x <= 10; x++) {
            bool drawn = x >= c.first_drawn && x <= c.last_drawn;
            EXPECT_EQ(px8(x, 3), drawn ? t1(f.u(x), f.v(2)) : background) << x;
            EXPECT_EQ(poly_zbuffer[3 * width + x], drawn ? (uint32_t)field::depth(x) * 256 : c.stored) << x;
        }
        poly_zbuffer_enable(0);
    }
}

// A z-buffer made for another target size, or none at all, draws nothing in the z modes.
TEST_F(Fill8Test, ZModesNeedAZBufferOfTheTargetsSize)
{
    field f;
    for (raster_mode mode : {36, 100}) {
        target(4, 4);
        ASSERT_EQ(poly_zbuffer_enable(1), 0);
        target(16, 8);
        fill8(background);
        poly_tex1 = make_texture(8, [](int, int) { return 1u; });
        draw(mode, f.rect(2, 1, 10, 5));
        EXPECT_EQ(px8(5, 3), background) << mode;
        poly_zbuffer_enable(0);
        draw(mode, f.rect(2, 1, 10, 5));
        EXPECT_EQ(px8(5, 3), background) << mode;
        EXPECT_TRUE(guards_intact());
    }
}

TEST_F(Fill8Test, FlatColourIsTheLowByteOfTheFirstIntensity)
{
    target(8, 6);
    fill8(background);
    std::vector<raster_vertex> v = {raster_at(1, 1), raster_at(5, 1), raster_at(5, 4), raster_at(1, 4)};
    v[0].intensity = 0x7A3C;
    v[1].intensity = v[2].intensity = v[3].intensity = 0x11;
    draw(1, v);
    EXPECT_EQ(px8(1, 2), 0x3C);
    EXPECT_EQ(px8(5, 4), 0x3C);
}

// Texel reads stay inside the map and its spare texels whatever the coordinates; reads just
// past the map land in the spare texels.
TEST_F(Fill8Test, TexelReadsStayInsideTheTexture)
{
    const int32_t wild[] = {INT32_MIN, -0x1000000, -257, 0, 255 * 256, 0x7FFF00, INT32_MAX};
    for (raster_mode mode : {4, 6, 12, 16, 36, 68, 100, 140}) {
        for (int32_t a : wild)
            for (int32_t b : wild) {
                target(16, 8);
                poly_tex1 = make_texture(8, [](int, int) { return 1u; }, 2);
                poly_tex2 = poly_tex1;
                ASSERT_EQ(poly_zbuffer_enable(1), 0);
                memset(poly_zbuffer, 0xFF, 16 * 8 * 4);
                std::vector<raster_vertex> v = field().rect(1, 1, 12, 6);
                v[0].u = v[3].env_u = a;
                v[1].v = v[2].env_v = b;
                v[2].u = b;
                draw(mode, v);
                // Texels are 1 and 2, light levels at most 8: anything larger came from outside.
                for (int i = 0; i < 16 * 8; i++)
                    ASSERT_LT(((uint8_t *)poly_target)[i], 0x20) << mode << " " << a << " " << b;
                poly_zbuffer_enable(0);
            }
    }
}

TEST_F(Fill8Test, CoordinatesJustPastTheMapReadSpareTexels)
{
    target(8, 4);
    poly_tex1 = make_texture(8, [](int, int) { return 1u; }, 9);
    std::vector<raster_vertex> v = {raster_at(1, 1), raster_at(5, 1), raster_at(5, 3), raster_at(1, 3)};
    for (raster_vertex &r : v) {
        r.u = 256 * 256 + 3 * 256;   // u 259 on row 255: texel 65,539
        r.v = 255 * 256;
    }
    draw(4, v);
    EXPECT_EQ(px8(3, 1), 9);
}

}   // namespace
