#pragma once

#include <optional>

namespace kestrova {

// A position in angstrom.
struct Point {
  double x = 0.0, y = 0.0, z = 0.0;
};

// The distance between a and b (angstrom).
double distance(const Point& a, const Point& b);

// The angle a-b-c at b (degrees, 0 to 180); none when a or c coincides with b.
std::optional<double> angle(const Point& a, const Point& b, const Point& c);

// The dihedral angle a-b-c-d (degrees, -180 to 180), by the IUPAC convention: looking from b to
// c, positive when the bond b-a must turn clockwise (by less than 180 degrees) to eclipse c-d.
// None when a, b, c or b, c, d lie on a line (then no plane is defined).
std::optional<double> dihedral(const Point& a, const Point& b, const Point& c, const Point& d);

}  // namespace kestrova
