#include "geometry/measure.h"

#include <cmath>
#include <numbers>

namespace kestrova {

namespace {

Point minus(const Point& a, const Point& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double dot(const Point& a, const Point& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Point cross(const Point& a, const Point& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double length(const Point& a) {
  return std::sqrt(dot(a, a));
}

double degrees(double radians) {
  return radians * 180.0 / std::numbers::pi;
}

}  // namespace

double distance(const Point& a, const Point& b) {
  return length(minus(a, b));
}

std::optional<double> angle(const Point& a, const Point& b, const Point& c) {
  const Point u = minus(a, b), v = minus(c, b);
  if (dot(u, u) == 0.0 || dot(v, v) == 0.0) return std::nullopt;
  // atan2 of sine and cosine stays exact near 0 and 180 degrees, where acos of the cosine loses
  // half its digits.
  return degrees(std::atan2(length(cross(u, v)), dot(u, v)));
}

std::optional<double> dihedral(const Point& a, const Point& b, const Point& c, const Point& d) {
  const Point b1 = minus(b, a), b2 = minus(c, b), b3 = minus(d, c);
  const Point n1 = cross(b1, b2), n2 = cross(b2, b3);
  if (dot(n1, n1) == 0.0 || dot(n2, n2) == 0.0) return std::nullopt;
  // The sine term |b2| b1.(b2 x b3) is positive for a clockwise turn seen from b to c.
  return degrees(std::atan2(length(b2) * dot(b1, n2), dot(n1, n2)));
}

}  // namespace kestrova
