#pragma once

#include <optional>
#include <string>
#include <vector>

#include "monitor/convergence_chart.h"
#include "parse/scan_profile.h"

namespace kestrova {

// The profile of a scan as the monitor draws it, in pixels of a width x height surface.
//
// One scanned coordinate: the energy above the scan's lowest (kcal/mol) against the coordinate,
// the points joined in the coordinate's order (a dihedral scanned round from 180 to 180 is one
// line from -180 to 180). Two: a map over both coordinates, each point a cell coloured by its
// energy, reaching halfway to its neighbours, with the point marked at its centre.
struct ScanChart {
  ChartLayout frame;  // title, plot area, ticks, axis labels; `points` for one coordinate
  bool map = false;
  struct Cell {
    int left = 0, top = 0, right = 0, bottom = 0;  // pixels
    double level = 0;                              // 0 for the lowest energy, 1 for the highest
    int x = 0, y = 0;                              // the point
    int index = 0;                                 // in ScanProfile::points
  };
  std::vector<Cell> cells;
  std::string lowLabel, highLabel;  // the colour scale's ends, kcal/mol
  std::optional<int> marked;        // the selected point, an index into ScanProfile::points
};

// The energy of each point above the scan's lowest, kcal/mol; none for a point without one.
std::vector<std::optional<double>> relativeEnergies(const ScanProfile& profile);

ScanChart layOutScanChart(const ScanProfile& profile, std::optional<int> selected, int width,
                          int height);

// The point within `radius` pixels of (x, y) nearest to it, as an index into ScanProfile::points.
std::optional<int> scanPointNear(const ScanChart& chart, int x, int y, int radius);

}  // namespace kestrova
