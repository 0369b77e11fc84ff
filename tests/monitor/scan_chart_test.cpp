#include "monitor/scan_chart.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

ScanProfile profileOf(std::vector<ScanCoordinate> coordinates,
                      std::vector<std::pair<std::vector<std::string>, std::string>> points) {
  ScanProfile p;
  p.relaxed = true;
  p.coordinates = std::move(coordinates);
  std::int64_t n = 0;
  for (auto& [values, energy] : points) {
    ProfilePoint point;
    point.point = ++n;
    point.values = values;
    point.energy = energy;
    p.points.push_back(point);
  }
  return p;
}

// One coordinate: the points joined in the coordinate's order, whatever the order of the scan (a
// dihedral from 180 round to 180), the lowest energy on the axis, the axes named with the units.
TEST(ScanChart, OneCoordinateAsALineInItsOrder) {
  const ScanProfile p = profileOf({{"D25", "D(3,4,9,10)", "degree"}}, {{{"180.0"}, "-1.000"},
                                                                       {{"-150.0"}, "-0.999"},
                                                                       {{"-120.0"}, "-0.998"},
                                                                       {{"bad"}, "-0.5"},
                                                                       {{"150.0"}, ""}});
  const ScanChart c = layOutScanChart(p, 1, 600, 300);
  EXPECT_FALSE(c.map);
  EXPECT_EQ(c.frame.xLabel, "D25 D(3,4,9,10), degree");
  EXPECT_EQ(c.frame.yLabel, "E - E(lowest), kcal/mol");
  ASSERT_EQ(c.frame.points.size(), 3u);   // no number, or no energy: not drawn
  EXPECT_EQ(c.frame.points[0].index, 1);  // -150
  EXPECT_EQ(c.frame.points[1].index, 2);  // -120
  EXPECT_EQ(c.frame.points[2].index, 0);  // 180
  EXPECT_LT(c.frame.points[0].x, c.frame.points[1].x);
  EXPECT_GT(c.frame.points[2].y, c.frame.points[0].y);  // the lowest energy, lowest on the plot
  EXPECT_EQ(c.frame.markX, c.frame.points[0].x);
  EXPECT_EQ(scanPointNear(c, c.frame.points[0].x + 3, c.frame.points[0].y - 3, 8), 1);
  EXPECT_EQ(scanPointNear(c, 0, 0, 8), std::nullopt);
  EXPECT_EQ(
      layOutScanChart(profileOf({{"R1", "R(1,2)", "angstrom"}}, {}), {}, 600, 300).frame.empty,
      "No point of the scan is complete yet");
}

// Two coordinates: a cell per point, reaching halfway to the neighbours, coloured from the lowest
// (0) to the highest energy (1).
TEST(ScanChart, TwoCoordinatesAsAMap) {
  const ScanProfile p = profileOf({{"D1", "D(4,1,2,3)", "degree"}, {"D5", "D(1,2,3,7)", "degree"}},
                                  {{{"0", "0"}, "-1.000"},
                                   {{"10", "0"}, "-0.990"},
                                   {{"0", "10"}, "-0.995"},
                                   {{"10", "10"}, "-0.980"}});
  const ScanChart c = layOutScanChart(p, {}, 600, 400);
  ASSERT_TRUE(c.map);
  ASSERT_EQ(c.cells.size(), 4u);
  EXPECT_EQ(c.cells[0].level, 0);
  EXPECT_EQ(c.cells[3].level, 1);
  EXPECT_DOUBLE_EQ(c.cells[2].level, 0.25);
  // Neighbours meet halfway: no gap, no overlap.
  EXPECT_EQ(c.cells[0].right, c.cells[1].left);
  EXPECT_EQ(c.cells[0].top, c.cells[2].bottom);
  EXPECT_EQ(c.frame.yLabel, "D5 D(1,2,3,7), degree");
  EXPECT_EQ(c.highLabel, "12.55 kcal/mol");
  EXPECT_EQ(scanPointNear(c, c.cells[3].x, c.cells[3].y, 8), 3);
}

}  // namespace
}  // namespace kestrova
