// Edge walkers: which table and rows an edge writes, end values, clipping at the top and bottom.
#include "raster_fixture.h"

namespace {

// Fill value that SetUp writes into every cell of both edge tables, so rows_written can tell which
// cells a walker wrote; a walker that happens to write this exact value would go uncounted.
constexpr int32_t sentinel = 0x5A5A5A5A;

class EdgeTest : public RasterTest {
protected:
    // Loop tests call SetUp again between cases, so the tables go back to the sentinel and the
    // z-buffer is switched off before each case.
    void SetUp() override
    {
        RasterTest::SetUp();
        for (int c = 0; c < poly_max_slots; c++)
            for (int r = 0; r < poly_table_rows; r++)
                poly_edge_left[c][r] = poly_edge_right[c][r] = sentinel;
    }
    // Rows of slot c in a table that the walker wrote (anything but the sentinel).
    static std::vector<int> rows_written(int32_t (*table)[poly_table_rows], int c = 0)
    {
        // Rows come back in ascending order, so they compare directly with the brace lists in the
        // tests.
        std::vector<int> rows;
        for (int r = 0; r < poly_table_rows; r++)
            if (table[c][r] != sentinel)
                rows.push_back(r);
        return rows;
    }
    static raster_vertex corner(int x, int y, int intensity = 0)
    {
        raster_vertex v = raster_at(x, y);
        v.intensity = intensity;
        return v;
    }
};

// From (2, 3) to (6, 7), x and intensity both step by 1 whole unit a row: rows 3 to 7, both ends
// included. Row 4 of column 1 therefore holds intensity 2. Column 1 holds the second word of the
// mode's slot list, which here is the intensity.
TEST_F(EdgeTest, DownwardEdgesGoRightUpwardEdgesLeft)
{
    target(16, 16);
    poly_set_mode(2);
    poly_edge_affine(corner(2, 3, 0x100), corner(6, 7, 0x500));
    EXPECT_EQ(rows_written(poly_edge_right), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_TRUE(rows_written(poly_edge_left).empty());
    EXPECT_EQ(poly_edge_right[0][7], 6 << 16);   // bottom row: the bottom vertex's own values
    EXPECT_EQ(poly_edge_right[1][7], 5 << 16);
    EXPECT_EQ(poly_edge_right[0][3], 2 << 16);
    EXPECT_EQ(poly_edge_right[1][4], 2 << 16);

    // Given bottom vertex first, the edge goes into the left table. From the top vertex (1, 3), x
    // grows by 2 a row, so row 5 holds 5.
    poly_edge_affine(corner(9, 7), corner(1, 3));
    EXPECT_EQ(rows_written(poly_edge_left), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(poly_edge_left[0][5], 5 << 16);
}

// A span of a single visible row writes nothing in every case here. That holds whether the edge is
// flat, or clipped down to row 0 or to row 479.
TEST_F(EdgeTest, AffineClipping)
{
    struct {
        const char *name;
        int h;
        raster_vertex a, b;
        std::vector<int> rows;
    } cases[] = {
        {"same row writes nothing", 480, corner(1, 5), corner(90, 5), {}},
        {"row -3 to row 0 writes nothing", 480, corner(1, -3), corner(4, 0), {}},
        {"row -3 to row 1 writes rows 0 and 1", 480, corner(1, -3), corner(4, 1), {0, 1}},
        {"row 478 to row 490 writes rows 478 and 479", 480, corner(0, 478), corner(7, 490), {478, 479}},
        {"row 479 to row 490 writes nothing", 480, corner(0, 479), corner(7, 490), {}},
        {"wholly below writes nothing", 480, corner(0, 500), corner(7, 510), {}},
    };
    for (const auto &c : cases) {
        // Resets the sentinel fill before each case, because the previous case wrote into the same
        // tables.
        SetUp();
        target(8, c.h);
        poly_set_mode(1);
        poly_edge_affine(c.a, c.b);
        EXPECT_EQ(rows_written(poly_edge_right), c.rows) << c.name;
    }
}

TEST_F(EdgeTest, BottomClipRebuildsTheEndAtVertexPrecision)
{
    target(8, 480);
    poly_set_mode(2);
    poly_edge_affine(corner(0, 478, 0), corner(7, 490, 0x1200));
    // x steps 7 px / 12 rows = 38229 (16.16) per row; the row-479 end is rebuilt in 24.8 from
    // the top (149), dropping the low 8 bits, and row 478 is one step above that.
    EXPECT_EQ(poly_edge_right[0][479], 149 << 8);
    // Subtracting the 16.16 step from the rebuilt end gives 38144 - 38229 = -85, slightly left of
    // the top vertex's own x of 0.
    EXPECT_EQ(poly_edge_right[0][478], (149 << 8) - 38229);
    EXPECT_EQ(poly_edge_right[1][479], 384 << 8);   // intensity 1.5 per row
    // Row 478 is the top vertex's row, so it keeps that vertex's intensity of 0.
    EXPECT_EQ(poly_edge_right[1][478], 0);
}

// The clipped edge from (0, -4) to (8, 4) steps one pixel a row. Row 0 therefore holds x 4, the
// point on the line, rather than the top vertex's x.
TEST_F(EdgeTest, TopClipKeepsTheEdgesOwnLine)
{
    target(8, 8);
    poly_set_mode(1);
    poly_edge_affine(corner(0, -4), corner(8, 4));
    EXPECT_EQ(rows_written(poly_edge_right), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(poly_edge_right[0][0], 4 << 16);
}

// u is given in whole texels and stored as 8.8. A depth of 256 is distance 1.
raster_vertex persp_corner(int x, int y, int u, int depth)
{
    raster_vertex v = raster_at(x, y);
    v.u = u * 256;
    v.depth = depth;
    return v;
}

// Top at distance 1 with u = 0, bottom at distance 2 with u = 105: u runs 0, 15, 35, 63, 105
// at every 16th row, depth / 256 from 1 to 2.
TEST_F(EdgeTest, PerspectiveWalkerInterpolatesInReciprocalDepth)
{
    target(8, 100);
    // Bit 64 of the mode selects the perspective walker, as ModeTest checks.
    poly_set_mode(68);
    poly_edge_persp(persp_corner(0, 0, 0, 256), persp_corner(64, 64, 105, 512));
    struct {
        int row;
        int32_t x, u, distance;
    } cases[] = {
        {64, 64 << 16, 105 << 16, 2}, {48, 48 << 16, 63 << 16, 1}, {32, 32 << 16, 35 << 16, 1},
        {16, 16 << 16, 15 << 16, 1},  {0, 0, 0, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(poly_edge_right[0][c.row], c.x) << c.row;
        EXPECT_EQ(poly_edge_right[1][c.row], c.u) << c.row;
        // Column 3 holds the depth word as a whole distance. At row 48, 1 / (1 - 0.75 x 0.5) = 1.6
        // is expected as 1.
        EXPECT_EQ(poly_edge_right[3][c.row], c.distance) << c.row;
    }
    // Rows 0 to 64 inclusive make 65.
    EXPECT_EQ(rows_written(poly_edge_right).size(), 65u);
}

TEST_F(EdgeTest, PerspectiveBottomClipStartsOnTheSameLine)
{
    target(8, 100);
    poly_set_mode(68);
    poly_edge_persp(persp_corner(0, 0, 0, 256), persp_corner(64, 64, 105, 512));
    // Row 39 as written by the unclipped walk. After the clip to height 40 it must come out the
    // same in x, u and depth.
    int32_t whole[3] = {poly_edge_right[0][39], poly_edge_right[1][39], poly_edge_right[3][39]};
    SetUp();
    target(8, 40);
    poly_set_mode(68);
    poly_edge_persp(persp_corner(0, 0, 0, 256), persp_corner(64, 64, 105, 512));
    EXPECT_EQ(rows_written(poly_edge_right).back(), 39);
    EXPECT_EQ(poly_edge_right[0][39], whole[0]);
    EXPECT_EQ(poly_edge_right[1][39], whole[1]);
    EXPECT_EQ(poly_edge_right[3][39], whole[2]);
}

// Neither a zero depth at the top nor a negative depth at the bottom may write any row.
TEST_F(EdgeTest, PerspectiveEdgeWithoutPositiveDepthWritesNothing)
{
    target(8, 100);
    poly_set_mode(68);
    poly_edge_persp(persp_corner(0, 0, 0, 0), persp_corner(4, 9, 5, 512));
    poly_edge_persp(persp_corner(0, 0, 0, 256), persp_corner(4, 9, 5, -3));
    EXPECT_TRUE(rows_written(poly_edge_right).empty());
}

TEST_F(EdgeTest, PolygonsThatCannotBeDrawnLeaveTablesAndTarget)
{
    struct {
        const char *name;
        raster_mode mode;
        std::vector<raster_vertex> v;
    } cases[] = {
        {"wholly above", 1, {corner(1, -9), corner(5, -9), corner(5, -1), corner(1, -1)}},
        {"wholly below", 1, {corner(1, 9), corner(5, 9), corner(5, 12), corner(1, 12)}},
        {"wholly left", 1, {corner(-9, 1), corner(-1, 1), corner(-1, 5), corner(-9, 5)}},
        {"wholly right", 1, {corner(8, 1), corner(12, 1), corner(12, 5), corner(8, 5)}},
        {"one corner", 1, {corner(3, 3)}},
        {"perspective corner at depth 0",
         68,
         {persp_corner(1, 1, 0, 256), persp_corner(5, 1, 0, 256), persp_corner(5, 5, 0, 0),
          persp_corner(1, 5, 0, 256)}},
    };
    for (const auto &c : cases) {
        SetUp();
        target(8, 8);
        // All texels and spares are 1 and the first intensity is 0xFF, so any pixel a filler draws
        // shows as '#' in the mask.
        poly_tex1 = make_texture(8, [](int, int) { return 1u; }, 1);
        std::vector<raster_vertex> v = c.v;
        v[0].intensity = 0xFF;
        draw(c.mode, v);
        EXPECT_TRUE(rows_written(poly_edge_left).empty()) << c.name;
        EXPECT_TRUE(rows_written(poly_edge_right).empty()) << c.name;
        EXPECT_EQ(mask(), raster_picture({"........", "........", "........", "........", "........",
                                          "........", "........", "........"}))
            << c.name;
    }
}

}   // namespace
