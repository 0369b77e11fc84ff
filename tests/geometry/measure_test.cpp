#include "geometry/measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kestrova {
namespace {

constexpr double kDegree = 180.0 / std::numbers::pi;

// Water with O-H of 1 angstrom along a 3-4-5 triangle: cos(H-O-H) = 0.6*0.6 - 0.8*0.8 = -0.28.
TEST(Measure, WaterLengthsAndAngle) {
  const Point o{0, 0, 0}, h1{0.6, 0.8, 0}, h2{0.6, -0.8, 0};
  EXPECT_DOUBLE_EQ(distance(o, h1), 1.0);
  EXPECT_DOUBLE_EQ(distance(h1, h2), 1.6);
  EXPECT_NEAR(*angle(h1, o, h2), std::acos(-0.28) * kDegree, 1e-12);
  EXPECT_NEAR(*angle(h1, o, h2), 106.2602047, 1e-7);
  // Near 0 and 180 degrees, where an arccosine would lose digits.
  EXPECT_NEAR(*angle({1, 1e-9, 0}, {0, 0, 0}, {1, 0, 0}), 1e-9 * kDegree, 1e-18);
  EXPECT_DOUBLE_EQ(*angle({1, 0, 0}, {0, 0, 0}, {-1, 0, 0}), 180.0);
  EXPECT_FALSE(angle(o, o, h1));
  EXPECT_FALSE(angle(h1, o, o));
}

// Hydrogen peroxide: O-O along x, one H along +y from the first O, the other 0.96 angstrom from
// the second O at (0, 0.6, 0.8) of its length. Looking from the first O to the second (along +x),
// turning +y to (0.6, 0.8) in the y-z plane is clockwise: the IUPAC sign is positive, and the
// size atan2(0.8, 0.6) = 53.1301023542 degrees.
TEST(Measure, DihedralSignSizeAndRange) {
  const Point o1{0, 0, 0}, o2{1.45, 0, 0}, h1{0, 0.96, 0}, h2{1.45, 0.576, 0.768};
  const double expected = std::atan2(0.8, 0.6) * kDegree;
  EXPECT_NEAR(*dihedral(h1, o1, o2, h2), expected, 1e-12);
  EXPECT_NEAR(*dihedral(h2, o2, o1, h1), expected, 1e-12);  // read backwards: the same
  const Point mirrored{1.45, 0.576, -0.768};
  EXPECT_NEAR(*dihedral(h1, o1, o2, mirrored), -expected, 1e-12);
  // Eclipsed, trans, and just either side of trans.
  EXPECT_NEAR(*dihedral(h1, o1, o2, {1.45, 1, 0}), 0.0, 1e-12);
  EXPECT_NEAR(std::abs(*dihedral(h1, o1, o2, {1.45, -1, 0})), 180.0, 1e-12);
  EXPECT_NEAR(*dihedral(h1, o1, o2, {1.45, -1, 0.001}), 180.0 - 0.0572957, 1e-6);
  EXPECT_NEAR(*dihedral(h1, o1, o2, {1.45, -1, -0.001}), -180.0 + 0.0572957, 1e-6);
  // No plane: an end atom on the middle bond's line.
  EXPECT_FALSE(dihedral({-1, 0, 0}, o1, o2, h2));
  EXPECT_FALSE(dihedral(h1, o1, o2, {3, 0, 0}));
}

}  // namespace
}  // namespace kestrova
