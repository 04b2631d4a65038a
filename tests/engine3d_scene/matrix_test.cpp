// Rotation matrix builders, the vertex transform, vector helpers and the fixed-point tables.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine3d/fix.h"
#include "engine3d/mat.h"

namespace {

// Compares all nine entries against an absolute tolerance; the default is tight enough for the
// rounding in products of sines and cosines.
void expect_rows(const double *m, const std::array<double, 9> &want, double tol = 1e-12)
{
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(m[i], want[i], tol) << "entry " << i;
}

// The three elementary rotations, with rows exactly as documented for mat_from_angles.
void rot_x(double a, double *m)
{
    // These are row-major 3x3 matrices applied to column vectors; the expected results are built
    // from them rather than from a closed-form product.
    double s = std::sin(a), c = std::cos(a);
    const double r[9] = {1, 0, 0, 0, c, -s, 0, s, c};
    std::copy(r, r + 9, m);
}
void rot_y(double b, double *m)
{
    double s = std::sin(b), c = std::cos(b);
    const double r[9] = {c, 0, -s, 0, 1, 0, s, 0, c};
    std::copy(r, r + 9, m);
}
void rot_z(double c, double *m)
{
    double s = std::sin(c), k = std::cos(c);
    // The sine sits above the diagonal here, so (1, 0, 0) turns toward -y, as the quarter-turn
    // case below expects.
    const double r[9] = {k, s, 0, -s, k, 0, 0, 0, 1};
    std::copy(r, r + 9, m);
}

}  // namespace

// The comparison is exact because sin 0 and cos 0 are exact, and products of 0 and 1 never round.
TEST(MatFromAngles, ZeroAnglesGiveTheIdentityExactly)
{
    mat_from_angles(0, 0, 0);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(mat_current[i], i % 4 == 0 ? 1.0 : 0.0) << "entry " << i;
}

TEST(MatFromAngles, IsRzTimesRxTimesRy)
{
    const int32_t cases[][3] = {{37, 0, 0}, {0, 91, 0}, {0, 0, 200}, {37, 91, 200}, {-300, 700, 1500}};
    for (const auto &c : cases) {
        double rx[9], ry[9], rz[9], want[9];
        rot_x(c[0] * mat_angle_unit, rx);
        rot_y(c[1] * mat_angle_unit, ry);
        rot_z(c[2] * mat_angle_unit, rz);
        // want holds rx*ry, and the next line forms rz*(rx*ry) with the output aliasing the second
        // input, which MatMul.OutputMayAliasEitherInput covers.
        mat_mul(rx, ry, want);
        mat_mul(rz, want, want);
        mat_from_angles(c[0], c[1], c[2]);
        SCOPED_TRACE(testing::Message() << c[0] << "," << c[1] << "," << c[2]);
        std::array<double, 9> expected;
        std::copy(want, want + 9, expected.begin());
        expect_rows(mat_current, expected);
    }
}

// 256 angle units make a quarter turn; at 128 units, 1000 x cos 45 degrees = 707.1 truncates to
// 707.
TEST(MatFromAngles, QuarterTurnsMoveAxesAsDocumented)
{
    struct Case {
        int32_t a, b, c;
        int32_t in[3], out[3];
    } cases[] = {
        {0, 256, 0, {1000, 0, 0}, {0, 0, 1000}},
        {256, 0, 0, {0, 1000, 0}, {0, 0, 1000}},
        {0, 0, 256, {1000, 0, 0}, {0, -1000, 0}},
        {128, 0, 0, {0, 1000, 0}, {0, 707, 707}},
    };
    for (const Case &c : cases) {
        int32_t v[3];
        mat_rotate_angles(1, c.in, v, c.a, c.b, c.c);
        EXPECT_EQ(v[0], c.out[0]);
        EXPECT_EQ(v[1], c.out[1]);
        EXPECT_EQ(v[2], c.out[2]);
    }
}

TEST(MatTransform, TruncatesTowardZeroAndSaturates)
{
    // The diagonal puts the products on non-integers: 1000 x 0.0019 = 1.9 gives 1, 1000 x -0.0009
    // = -0.9 gives 0 (toward zero, not -1), 5 x 4 = 20, and 2^30 x 4 = 2^32 clamps to INT32_MAX.
    const double m[9] = {0.0019, 0, 0, 0, -0.0009, 0, 0, 0, 4.0};
    std::copy(m, m + 9, mat_current);
    int32_t v[6] = {1000, 1000, 5, 1000, -1000, 1 << 30};
    mat_transform(2, v, v);
    EXPECT_EQ(v[0], 1);   // 1.9
    EXPECT_EQ(v[1], 0);   // -0.9
    EXPECT_EQ(v[2], 20);
    EXPECT_EQ(v[3], 1);
    EXPECT_EQ(v[4], 0);   // 0.9
    EXPECT_EQ(v[5], INT32_MAX);  // 2^32 saturates instead of wrapping

    // -4 x 2^30 = -2^32 lies below the int32 range and must clamp to INT32_MIN.
    const double neg[9] = {-4, 0, 0, 0, 1, 0, 0, 0, 1};
    std::copy(neg, neg + 9, mat_current);
    int32_t w[3] = {1 << 30, 0, 0};
    mat_transform(1, w, w);
    EXPECT_EQ(w[0], INT32_MIN);
}

TEST(MatTransform, WorksInPlaceAndIgnoresEmptyCounts)
{
    mat_from_angles(100, 200, 300);
    const int32_t src[6] = {1000, -2000, 3000, 17, 5, -9};
    int32_t out[6], in_place[6];
    std::copy(src, src + 6, in_place);
    mat_transform(2, src, out);
    mat_transform(2, in_place, in_place);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(in_place[i], out[i]);

    int32_t untouched[3] = {7, 8, 9};
    // A count of zero or a negative count must write nothing to the output.
    mat_transform(0, src, untouched);
    mat_transform(-3, src, untouched);
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(untouched[2], 9);
}

// roll is passed in radians, so the quarter-turn case multiplies 256 angle units by
// mat_angle_unit.
TEST(MatLookDir, BasisRowsForKnownDirections)
{
    struct Case {
        double dx, dy, dz, roll;
        std::array<double, 9> rows;
    } cases[] = {
        {0, 1000, 0, 0, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
        {1000, 0, 0, 0, {0, -1, 0, 0, 0, 1, -1, 0, 0}},
        // Looking along z: the side vector degenerates and falls back to (1, 0, 0).
        {0, 0, 500, 0, {1, 0, 0, 0, -1, 0, 0, 0, -1}},
        {0, 0, -7, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        // Target on the eye: the back vector falls back to (1, 0, 0).
        {0, 0, 0, 0, {0, 1, 0, 0, 0, 1, 1, 0, 0}},
        // A quarter-turn roll turns rows 1 and 2 about row 3.
        {0, 1000, 0, 256 * mat_angle_unit, {0, 0, -1, 1, 0, 0, 0, -1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << "," << c.dz << " roll " << c.roll);
        mat_look_dir(c.dx, c.dy, c.dz, c.roll);
        expect_rows(mat_current, c.rows);
    }
}

// v is ten times the look direction, so it lies on the view axis: x and y vanish and z is
// -sqrt(26,000,000) = -5099.02, truncated; the 0.3 roll cannot move a point on the axis.
TEST(MatLookDir, PointsAheadGetNegativeZ)
{
    mat_look_dir(300, 400, -100, 0.3);
    int32_t v[3] = {3000, 4000, -1000};
    mat_transform(1, v, v);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], -5099);  // -|v| truncated
}

// a becomes (1, 0, 0) and b becomes (0, 0, -1); the expected rows are b x a = (0, -1, 0), then b,
// then a.
TEST(MatFromVectors, NormalisesInPlaceAndStacksRows)
{
    vec3d a = {3, 0, 0}, b = {0, 0, -5};
    mat_from_vectors(&a, &b);
    EXPECT_EQ(a.x, 1.0);
    EXPECT_EQ(b.z, -1.0);
    expect_rows(mat_current, {0, -1, 0, 0, 0, -1, 1, 0, 0});
}

// An angle of 0 gives the exact identity for any axis; a half turn about the fallback x axis
// negates y and z, and sin(pi) stays within the tolerance.
TEST(MatAxisAngle, RightHandedAboutNormalisedAxis)
{
    double m[9];
    vec3d axis = {0, 0, 5};
    mat_axis_angle(&axis, M_PI / 2, m);
    EXPECT_EQ(axis.z, 1.0);
    expect_rows(m, {0, -1, 0, 1, 0, 0, 0, 0, 1});  // (1, 0, 0) goes to (0, 1, 0)

    vec3d any = {0.3, -2, 7};
    mat_axis_angle(&any, 0, m);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(m[i], i % 4 == 0 ? 1.0 : 0.0);

    vec3d zero = {0, 0, 0};  // falls back to the x axis
    mat_axis_angle(&zero, M_PI, m);
    expect_rows(m, {1, 0, 0, 0, -1, 0, 0, 0, -1});
}

TEST(MatMul, OutputMayAliasEitherInput)
{
    // want is a*b in row-major order; for example row 0 of a (1, 2, 3) against column 0 of b (-1,
    // 3, 0) gives 5. Integer entries make the products exact.
    const double a[9] = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    const double b[9] = {-1, 0, 2, 3, 1, 0, 0, 4, 1};
    const double want[9] = {5, 14, 5, 11, 29, 14, 17, 48, 24};
    double out[9], left[9], right[9];
    std::copy(a, a + 9, left);
    std::copy(b, b + 9, right);
    mat_mul(a, b, out);
    // left aliases the first input and right aliases the second; both must match the product
    // formed into a separate array.
    mat_mul(left, b, left);
    mat_mul(a, right, right);
    for (int i = 0; i < 9; i++) {
        EXPECT_EQ(out[i], want[i]);
        EXPECT_EQ(left[i], want[i]);
        EXPECT_EQ(right[i], want[i]);
    }
}

TEST(VecNormalize, ScalesOrFallsBackToXAxis)
{
    struct Case {
        vec3d in, out;
    } cases[] = {
        {{0, 0, 2}, {0, 0, 1}},
        {{3, -4, 0}, {0.6, -0.8, 0}},
        {{0, 0, 0.0005}, {1, 0, 0}},
        {{0.001, 0, 0}, {1, 0, 0}},  // length exactly 0.001 is not above the limit
        {{0, 0, 0}, {1, 0, 0}},
    };
    // Each case is taken by value, so normalising in place leaves the table unchanged.
    for (Case c : cases) {
        vec_normalize(&c.in);
        EXPECT_NEAR(c.in.x, c.out.x, 1e-15);
        EXPECT_NEAR(c.in.y, c.out.y, 1e-15);
        EXPECT_NEAR(c.in.z, c.out.z, 1e-15);
    }
    vec3d x = {1, 0, 0}, y = {0, 1, 0}, z;
    vec_cross(&x, &y, &z);
    EXPECT_EQ(z.z, 1.0);
    // z = (0, 0, 1) crossed with x = (1, 0, 0) gives (0, 1, 0), written over its own first input.
    vec_cross(&z, &x, &z);  // output aliasing an input
    EXPECT_EQ(z.x, 0.0);
    EXPECT_EQ(z.y, 1.0);
    EXPECT_EQ(z.z, 0.0);
}

TEST(FixTables, SquareRootTableAndReduction)
{
    // For the perfect squares 0, 1, 4 and 9 the entries are 256 times the root; the others are
    // checked as stored values.
    fix_make_sqrt_table();
    const int32_t want[][2] = {{0, 0}, {1, 256}, {2, 341}, {3, 426}, {4, 512}, {9, 768}, {4095, 16381}};
    for (const auto &w : want)
        EXPECT_EQ(fix_sqrt_table[w[0]], w[1]) << "entry " << w[0];

    // An input past the table's last index, 4095, comes back with shift raised from 0 to 3; an
    // input in range leaves the caller's shift, here 1, untouched.
    int32_t shift = 0;
    EXPECT_EQ(fix_sqrt(65536, &shift), 8192);
    EXPECT_EQ(shift, 3);
    shift = 1;
    EXPECT_EQ(fix_sqrt(4095, &shift), 16381);
    EXPECT_EQ(shift, 1);
}

// Entries 0 and 511 lie where the eighth power's 32-bit product wraps.
TEST(FixTables, SineTableHalfWaveAndMirrors)
{
    // Entry 256 is the peak, the second 512 entries negate the first 512, and entries 1024 to 1280
    // repeat the start, so a lookup a little past one cycle still lands on a valid value.
    fix_make_sin_table();
    EXPECT_EQ(fix_sin_table[0], 220);
    EXPECT_EQ(fix_sin_table[256], 32767);
    EXPECT_EQ(fix_sin_table[511], 420);
    for (int i = 0; i < 512; i++)
        ASSERT_EQ(fix_sin_table[512 + i], -fix_sin_table[i]) << i;
    for (int i = 0; i <= 256; i++)
        ASSERT_EQ(fix_sin_table[1024 + i], fix_sin_table[i]) << i;
}

TEST(FixPow, PowersOfTwelveBitFractions)
{
    // Inputs carry 12 fraction bits (4096 = 1.0) and results carry 14 (16384 = 1.0): 0.5^2 = 0.25
    // gives 4096, and -0.5^3 = -0.125 gives -2048.
    EXPECT_EQ(fix_pow(12345, 0), 16384);
    EXPECT_EQ(fix_pow(4096, 5), 16384);   // 1.0 ^ n
    EXPECT_EQ(fix_pow(2048, 2), 4096);    // 0.5 ^ 2
    EXPECT_EQ(fix_pow(-2048, 3), -2048);  // arithmetic shifts keep the sign
}
