// Which pixels polygons cover: edge and span rules, clipping at every side, guard bands intact.
#include <cctype>
#include <climits>

#include "raster_fixture.h"

namespace {

// Describes one shape to draw: the target size, the corners, the raster mode and the picture of
// covered pixels that must result.
struct CoverCase {
    const char *name;
    int w, h;
    std::vector<raster_vertex> corners;
    raster_mode mode;
    std::string expected;
};

// Lets gtest name a failing case by its name instead of printing its bytes.
void PrintTo(const CoverCase &c, std::ostream *os)
{
    *os << c.name;
}

// Lists corners in whole pixels in the order top-left, top-right, bottom-right, bottom-left; the
// same rectangle listed the other way round is the counter-clockwise case, which draws nothing.
std::vector<raster_vertex> quad(int x0, int y0, int x1, int y1)
{
    return {raster_at(x0, y0), raster_at(x1, y0), raster_at(x1, y1), raster_at(x0, y1)};
}

// Corners in 24.8 for subpixel shapes.
raster_vertex at88(int x, int y)
{
    // Takes coordinates as given, with no scaling: 256 is one pixel, so the sliver's corner (640,
    // 0) lies at x 2.5, y 0.
    raster_vertex v{};
    v.x = x;
    v.y = y;
    return v;
}

std::vector<CoverCase> cover_cases()
{
    std::vector<raster_vertex> sliver = {at88(640, 0), at88(896, 1280), at88(512, 1280)};
    std::vector<raster_vertex> triangle = {raster_at(1, 0), raster_at(5, 4), raster_at(1, 4)};
    std::string empty = raster_picture({"........", "........", "........", "........", "........", "........"});
    // The paired cases fix where modes differ: for quad(1, 1, 5, 4) the flat mode fills rows 2 to
    // 4 and the texture mode rows 1 to 3, and a zero-width apex row is drawn flat but skipped
    // textured.
    return {
        {"quad flat: table rows land one row lower", 8, 6, quad(1, 1, 5, 4), 1,
         raster_picture({"........", "........", ".#####..", ".#####..", ".#####..", "........"})},
        {"quad texture: table rows land on their own row", 8, 6, quad(1, 1, 5, 4), 4,
         raster_picture({"........", ".#####..", ".#####..", ".#####..", "........", "........"})},
        {"triangle flat: apex row of width 0 drawn", 8, 6, triangle, 1,
         raster_picture({"........", ".#......", ".##.....", ".###....", ".####...", "........"})},
        {"triangle texture: apex row of width 0 skipped", 8, 6, triangle, 4,
         raster_picture({"........", ".##.....", ".###....", ".####...", "........", "........"})},
        {"triangle Gouraud: width 0 skipped, one row lower", 8, 6, triangle, 2,
         raster_picture({"........", "........", ".##.....", ".###....", ".####...", "........"})},
        {"subpixel sliver flat", 8, 6, sliver, 1,
         raster_picture({"........", "..#.....", "..#.....", "..#.....", "..##....", "..##...."})},
        {"subpixel sliver texture", 8, 6, sliver, 4,
         raster_picture({"........", "........", "........", "..##....", "..##....", "........"})},
        {"one row flat", 8, 6, quad(1, 2, 6, 3), 1,
         raster_picture({"........", "........", "........", ".######.", "........", "........"})},
        {"one row texture", 8, 6, quad(1, 2, 6, 3), 4,
         raster_picture({"........", "........", ".######.", "........", "........", "........"})},
        {"one column (two corners) flat", 8, 6, {raster_at(3, 1), raster_at(3, 5)}, 1,
         raster_picture({"........", "........", "...#....", "...#....", "...#....", "...#...."})},
        {"one column (two corners) texture draws nothing", 8, 6, {raster_at(3, 1), raster_at(3, 5)}, 4, empty},
        {"one column (two corners) Gouraud draws nothing", 8, 6, {raster_at(3, 1), raster_at(3, 5)}, 2, empty},
        {"one column (two corners) environment", 8, 6, {raster_at(3, 1), raster_at(3, 5)}, 12,
         raster_picture({"........", "........", "...#....", "...#....", "...#....", "...#...."})},
        {"one column (two corners) keyed environment draws nothing", 8, 6,
         {raster_at(3, 1), raster_at(3, 5)}, 140, empty},
        {"counter-clockwise draws nothing", 8, 6,
         {raster_at(1, 1), raster_at(1, 4), raster_at(5, 4), raster_at(5, 1)}, 1, empty},
        {"clipped left", 8, 6, quad(-3, 1, 2, 4), 1,
         raster_picture({"........", "........", "###.....", "###.....", "###.....", "........"})},
        {"clipped right", 8, 6, quad(5, 1, 11, 4), 1,
         raster_picture({"........", "........", ".....###", ".....###", ".....###", "........"})},
        {"clipped top", 8, 6, quad(2, -3, 5, 2), 1,
         raster_picture({"........", "..####..", "..####..", "........", "........", "........"})},
        {"clipped top texture", 8, 6, quad(2, -3, 5, 2), 4,
         raster_picture({"..####..", "..####..", "........", "........", "........", "........"})},
        {"clipped bottom", 8, 6, quad(2, 3, 5, 9), 1,
         raster_picture({"........", "........", "........", "........", "..####..", "..####.."})},
        {"clipped bottom texture", 8, 6, quad(2, 3, 5, 9), 4,
         raster_picture({"........", "........", "........", "..####..", "..####..", "........"})},
        {"clipped on every side flat", 8, 6, quad(-4, -4, 12, 10), 1,
         raster_picture({"........", "########", "########", "########", "########", "########"})},
        {"clipped on every side texture", 8, 6, quad(-4, -4, 12, 10), 4,
         raster_picture({"########", "########", "########", "########", "########", "........"})},
        {"clipped to one column at the left, Gouraud", 8, 6, quad(-3, 1, 0, 4), 2, empty},
        {"clipped to one column at the left, flat", 8, 6, quad(-3, 1, 0, 4), 1,
         raster_picture({"........", "........", "#.......", "#.......", "#.......", "........"})},
        {"clipped to the last column, Gouraud", 8, 6, quad(7, 1, 10, 4), 2, empty},
        {"clipped to the last column, flat", 8, 6, quad(7, 1, 10, 4), 1,
         raster_picture({"........", "........", ".......#", ".......#", ".......#", "........"})},
        {"wholly left", 8, 6, quad(-9, 1, -1, 4), 1, empty},
        {"wholly above", 8, 6, quad(1, -9, 5, -1), 1, empty},
        {"wholly right", 8, 6, quad(8, 1, 12, 4), 1, empty},
        {"wholly below", 8, 6, quad(1, 6, 5, 9), 1, empty},
        {"far-off corners saturate", 8, 6,
         {at88(-INT_MAX, -INT_MAX), at88(INT_MAX, -INT_MAX), at88(INT_MAX, INT_MAX), at88(-INT_MAX, INT_MAX)}, 1,
         raster_picture({"........", "########", "########", "########", "########", "########"})},
        {"1 x 1 target: no table row lies above the last row", 1, 1, quad(-5, -5, 5, 5), 1, ".\n"},
        {"1 x 1 target, texture", 1, 1, quad(-5, -5, 5, 5), 4, ".\n"},
    };
}

class CoverageTest : public RasterTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoverageTest, CoversExactlyTheExpectedPixels)
{
    const CoverCase &c = GetParam();
    target(c.w, c.h);
    // Every texel is 1, so any pixel a textured fill touches becomes nonzero and shows in the
    // mask.
    poly_tex1 = poly_tex2 = make_texture(8, [](int, int) { return 1u; }, 1);
    std::vector<raster_vertex> v = c.corners;
    for (raster_vertex &r : v)
        r.intensity = 0x1FF;   // flat colour 0xFF; Gouraud level 1
    draw(c.mode, v);
    // The guard bands around the target must keep their values whatever the shape, including the
    // clipped and far-off ones.
    EXPECT_EQ(mask(), c.expected) << c.name;
    EXPECT_TRUE(guards_intact());
}

// gtest takes only letters, digits and underscores in parameter names, so every other character
// becomes an underscore: "one row flat" turns into "one_row_flat".
std::string case_name(const ::testing::TestParamInfo<CoverCase> &info)
{
    std::string s;
    for (const char *p = info.param.name; *p; p++)
        s += isalnum((unsigned char)*p) ? *p : '_';
    return s;
}

INSTANTIATE_TEST_SUITE_P(Shapes, CoverageTest, ::testing::ValuesIn(cover_cases()), case_name);

// window renders an n x n block from (x0, y0) as '#' for nonzero pixels and '.' for zero ones, and
// count gives the number of nonzero pixels in the whole target.
class LargeTargetTest : public RasterTest {
protected:
    std::string window(int x0, int y0, int n) const
    {
        std::string s;
        for (int y = y0; y < y0 + n; y++) {
            for (int x = x0; x < x0 + n; x++)
                s += px8(x, y) ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    long count() const
    {
        long n = 0;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                n += px8(x, y) != 0;
        return n;
    }
};

// The quad from (-100, -100) to (700, 600) spans the whole 640 x 480 target; flat mode leaves row
// 0 empty and texture mode leaves row 479 empty, so each covers 479 rows of 640 pixels, 306,560 in
// all.
TEST_F(LargeTargetTest, ClippedAtEverySideOf640x480)
{
    struct {
        raster_mode mode;
        std::string top_left, bottom_right;
        long pixels;
    } cases[] = {
        {1, raster_picture({"...", "###", "###"}), raster_picture({"###", "###", "###"}), 479L * 640},
        {4, raster_picture({"###", "###", "###"}), raster_picture({"###", "###", "..."}), 479L * 640},
    };
    for (const auto &c : cases) {
        target(640, 480);
        poly_tex1 = make_texture(8, [](int, int) { return 1u; }, 1);
        std::vector<raster_vertex> v = quad(-100, -100, 700, 600);
        for (raster_vertex &r : v)
            r.intensity = 0xFF;
        draw(c.mode, v);
        EXPECT_EQ(window(0, 0, 3), c.top_left) << c.mode;
        EXPECT_EQ(window(637, 477, 3), c.bottom_right) << c.mode;
        EXPECT_EQ(count(), c.pixels) << c.mode;
        EXPECT_TRUE(guards_intact());
    }
}

TEST_F(LargeTargetTest, SquareAtTheBottomRightCorner)
{
    target(640, 480);
    // The square spans 630 to 650 both ways but is clipped at column 639 and row 479; flat filling
    // starts one row lower, at 471, the fourth row of a window taken from (628, 468).
    std::vector<raster_vertex> v = quad(630, 470, 650, 490);
    v[0].intensity = 0xFF;
    draw(1, v);
    EXPECT_EQ(window(628, 468, 12), raster_picture({
                                        "............",
                                        "............",
                                        "............",
                                        "..##########",
                                        "..##########",
                                        "..##########",
                                        "..##########",
                                        "..##########",
                                        "..##########",
                                        "..##########",
                                        "..##########",
                                        "..##########",
                                    }));
    EXPECT_TRUE(guards_intact());
}

// Both walkers and every filler stay inside the target whatever the corners: slanted shapes
// with far-off and extreme coordinates.
TEST_F(RasterTest, ExtremeCornersWriteNothingOutsideTheTarget)
{
    const raster_mode modes[] = {1, 2, 4, 6, 12, 16, 68, 140};
    // Eight values for a and eight for b give 64 triangles per mode and 512 draws, each after a
    // new target(16, 12); INT_MIN and INT_MAX go through at88 raw.
    const int32_t far[] = {INT_MIN, -INT_MAX, -40000 * 256, -1, 0, 7 * 256, 40000 * 256, INT_MAX};
    for (raster_mode mode : modes)
        for (int32_t a : far)
            for (int32_t b : far) {
                target(16, 12);
                poly_tex1 = poly_tex2 = make_texture(8, [](int u, int v) { return (uint32_t)(u ^ v) | 1; }, 1);
                // Each corner takes one or both coordinates from the far list and keeps the other
                // at 12 or 3 pixels, so edges meet the target at many slopes, some nearly flat and
                // some nearly upright.
                raster_vertex v[3] = {at88(a, 3 * 256), at88(12 * 256, b), at88(b, a)};
                for (raster_vertex &r : v) {
                    // Texture, environment and intensity values are extreme too, so every filler's
                    // stepping meets them, not just the edge walkers.
                    r.u = r.v = r.env_u = r.env_v = a;
                    r.intensity = b;
                    r.depth = 256;
                }
                // Calls poly_set_mode and poly_draw directly; the ASSERT stops at the first breach
                // and reports the mode and both values.
                poly_set_mode(mode);
                poly_draw(3, v);
                ASSERT_TRUE(guards_intact()) << mode << " " << a << " " << b;
            }
}

}   // namespace
