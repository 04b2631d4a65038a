// Bump mapping: the pre-pass into the bump buffers and the composition into the target.
#include "field.h"

namespace {

constexpr uint8_t background = 0x77;

class BumpTest : public FieldTest {
protected:
    void clear_buffers()
    {
        memset(poly_bump_colour, 0, sizeof poly_bump_colour);
        memset(poly_bump_height, 0, sizeof poly_bump_height);
        memset(poly_bump_env, 0, sizeof poly_bump_env);
    }
};

// The values advance before each pixel: column x takes the field's values at x - 1.
TEST_F(BumpTest, PrePassFillsTheBuffersNotTheTarget)
{
    struct {
        const char *name;
        int target_w, x0;
    } cases[] = {{"inside", 16, 2}, {"clipped at both sides", 8, -3}};
    field f;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clear_buffers();
        target(c.target_w, 8);
        fill8(background);
        use_field_textures();
        draw(16, f.rect(c.x0, 1, 10, 5));
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                int i = y * width + x, r = y - 1;
                ASSERT_EQ(px8(x, y), background);
                if (r < 1 || r > 4 || x < c.x0 || x > 10) {
                    ASSERT_EQ(poly_bump_height[i], 0) << x << ", " << y;
                    continue;
                }
                int t = field_index(f.u(x - 1), f.v(r));
                ASSERT_EQ(poly_bump_height[i], field_tex1(t)) << x << ", " << y;
                ASSERT_EQ(poly_bump_colour[i], field_tex2(t)) << x << ", " << y;
                ASSERT_EQ(poly_bump_env[i], (256 * field::env_v(r) + field::env_u(x - 1)) & 0xFFFF) << x << ", " << y;
            }
    }
}

TEST_F(BumpTest, ZeroWidthRowsAreOnePixel)
{
    clear_buffers();
    target(8, 6);
    poly_tex1 = poly_tex2 = make_texture(8, [](int, int) { return 5u; });
    draw(16, {raster_at(3, 1), raster_at(3, 5)});
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 8; x++)
            EXPECT_EQ(poly_bump_height[y * 8 + x], x == 3 && y >= 2 ? 5 : 0) << x << ", " << y;
}

// An 8 x 6 target with every height 1, colour 10 and environment index 3 i: each pixel of rows
// 1 to 4 becomes 10 + the light table at 3 i + 32,768, except where a diagonal height is 0.
class ComposeTest : public BumpTest {
protected:
    void SetUp() override
    {
        BumpTest::SetUp();
        target(8, 6);
        fill8(background);
        clear_buffers();
        for (int i = 0; i < 48; i++) {
            poly_bump_height[i] = 1;
            poly_bump_colour[i] = 10;
            poly_bump_env[i] = (uint16_t)(3 * i);
        }
        for (int k = 0; k < poly_bump_table_size; k++)
            poly_bump_table[k] = (uint8_t)(k * 7 + (k >> 8));
    }
    static uint8_t lit(int l) { return (uint8_t)(10 + poly_bump_table[l]); }
};

TEST_F(ComposeTest, FlatSurfaceTakesTheLightAtItsEnvironmentIndex)
{
    poly_bump_compose();
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 8; x++) {
            int i = y * 8 + x;
            bool composed = y >= 1 && y <= 4 && i != 8 && i != 39;   // first and last of the range: see below
            EXPECT_EQ(px8(x, y), composed ? lit(3 * i + 32768) : background) << x << ", " << y;
        }
}

// The range's first pixel would read a height before the buffer's start, its last one past the
// target's pixels: both count as having no surface.
TEST_F(ComposeTest, EndsOfTheRangeStayUnchanged)
{
    poly_bump_compose();
    EXPECT_EQ(px8(0, 1), background);
    EXPECT_EQ(px8(7, 4), background);
    EXPECT_EQ(px8(1, 1), lit(3 * 9 + 32768));
    EXPECT_EQ(px8(0, 2), lit(3 * 16 + 32768));   // side columns take neighbours by index
}

TEST_F(ComposeTest, HeightDifferencesShiftTheLookup)
{
    struct {
        const char *name;
        int a, b, c, d;    // above right, below left, above left, below right of pixel (3, 2)
        uint16_t env;
        int light;         // expected light-table index
    } cases[] = {
        {"row and column shift", 3, 1, 5, 2, 100, 100 + 256 * 2 + 3 + 32768},
        {"negative shift", 1, 4, 1, 9, 100, 100 - 256 * 3 - 8 + 32768},
        {"past the table's end is clamped", 255, 1, 1, 1, 65535, poly_bump_table_size - 1},
        {"before the table's start is clamped", 1, 255, 1, 2, 0, 0},
    };
    for (const auto &c : cases) {
        SetUp();
        poly_bump_height[1 * 8 + 4] = (uint8_t)c.a;
        poly_bump_height[3 * 8 + 2] = (uint8_t)c.b;
        poly_bump_height[1 * 8 + 2] = (uint8_t)c.c;
        poly_bump_height[3 * 8 + 4] = (uint8_t)c.d;
        poly_bump_env[2 * 8 + 3] = c.env;
        poly_bump_compose();
        EXPECT_EQ(px8(3, 2), lit(c.light)) << c.name;
    }
}

TEST_F(ComposeTest, AZeroDiagonalHeightLeavesThePixel)
{
    poly_bump_height[4 * 8 + 5] = 0;
    poly_bump_compose();
    for (auto [x, y] : {std::pair{4, 3}, {6, 3}})
        EXPECT_EQ(px8(x, y), background) << x << ", " << y;
    EXPECT_EQ(px8(5, 3), lit(3 * 29 + 32768));   // its straight neighbours do not count
    EXPECT_EQ(px8(5, 4), lit(3 * 37 + 32768));
}

}   // namespace
