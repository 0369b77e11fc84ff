/*
 * Turns a scan profile into pixel positions, ticks, labels and colour levels, without drawing
 * anything. Energies become kcal/mol above the lowest, points lacking a number are left out, and
 * the axes are fitted to what remains. One coordinate then yields points for a line, two or more
 * yield cells over the first two coordinates. Both kinds carry the index into the profile's
 * points, which scanPointNear hands back for a pixel position.
 */
#include "monitor/scan_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "parse/numbers.h"

namespace kestrova {

namespace {

constexpr int kLeft = 74, kRight = 14, kTop = 26, kBottom = 44;
// Room for the colour scale right of a map.
constexpr int kScaleRoom = 110;

std::string axisLabel(const ScanCoordinate& c) {
  std::string label = c.name;
  if (!c.definition.empty()) label += " " + c.definition;
  if (!c.unit.empty()) label += ", " + c.unit;
  return label;
}

// A linear axis over [lo, hi] of `pixels`, a little wider than the values: its ticks and the
// pixel of a value.
struct Axis {
  // lo and hi must differ, which axisOver ensures. from may exceed to, as on the y axis: with 0 to
  // 10 on pixels 400 to 100, the value 5 lands on 250.
  double lo = 0, hi = 1;
  int from = 0, to = 1;  // pixels of lo and hi
  double pixel(double v) const { return from + (v - lo) / (hi - lo) * (to - from); }
};

Axis axisOver(double lo, double hi, int from, int to) {
  // A single value gets a range one unit wide to avoid dividing by zero: 5 becomes 4.5 to 5.5,
  // then 4.46 to 5.54 with the margin.
  if (hi <= lo) lo -= 0.5, hi += 0.5;
  const double margin = (hi - lo) * 0.04;
  return {lo - margin, hi + margin, from, to};
}

std::vector<ChartTick> ticksOf(const Axis& a, int count) {
  std::vector<ChartTick> ticks;
  const std::vector<double> t = linearTicks(a.lo, a.hi, std::max(1, count), false);
  const double step = t.size() > 1 ? t[1] - t[0] : 1;
  for (double v : t)
    ticks.push_back({static_cast<int>(std::lround(a.pixel(v))), tickLabel(v, step)});
  return ticks;
}

}  // namespace

// The first pass finds the lowest energy, the second subtracts it. A point without a readable
// energy keeps an empty entry, so that positions still match profile.points.
std::vector<std::optional<double>> relativeEnergies(const ScanProfile& profile) {
  std::vector<std::optional<double>> e;
  double lowest = std::numeric_limits<double>::infinity();
  for (const ProfilePoint& p : profile.points) {
    e.push_back(parseDouble(p.energy));
    if (e.back()) lowest = std::min(lowest, *e.back());
  }
  for (auto& v : e)
    if (v) v = (*v - lowest) * kKcalPerMolPerHartree;
  return e;
}

ScanChart layOutScanChart(const ScanProfile& profile, std::optional<int> selected, int width,
                          int height) {
  ScanChart c;
  ChartLayout& l = c.frame;
  l.width = width;
  l.height = height;
  l.title = profile.relaxed ? "Relaxed scan" : "Rigid scan";
  c.map = profile.coordinates.size() >= 2;
  l.left = kLeft;
  l.top = kTop;
  // At least one pixel is kept between the edges, however small the widget; a map also gives up
  // room for its colour scale.
  l.right = std::max(l.left + 1, width - kRight - (c.map ? kScaleRoom : 0));
  l.bottom = std::max(l.top + 1, height - kBottom);
  if (profile.coordinates.empty()) {
    l.empty = "No scan in this log";
    return c;
  }
  l.xLabel = axisLabel(profile.coordinates[0]);
  l.yLabel = c.map ? axisLabel(profile.coordinates[1]) : "E - E(lowest), kcal/mol";

  // The points that have an energy and a number for each coordinate drawn.
  const std::vector<std::optional<double>> energy = relativeEnergies(profile);
  // Keeps the index in profile.points, since skipping and sorting change a point's position in
  // this list.
  struct Drawn {
    double x, y, e;
    int index;
  };
  std::vector<Drawn> drawn;
  for (std::size_t i = 0; i < profile.points.size(); ++i) {
    const ProfilePoint& p = profile.points[i];
    const auto x = parseDouble(p.values[0]);
    const auto y = c.map ? parseDouble(p.values[1]) : energy[i];
    if (x && y && energy[i]) drawn.push_back({*x, *y, *energy[i], static_cast<int>(i)});
  }
  if (drawn.empty()) {
    l.empty = "No point of the scan is complete yet";
    return c;
  }
  double xLo = drawn[0].x, xHi = xLo, yLo = drawn[0].y, yHi = yLo, eHi = 0;
  for (const Drawn& d : drawn) {
    xLo = std::min(xLo, d.x), xHi = std::max(xHi, d.x);
    yLo = std::min(yLo, d.y), yHi = std::max(yHi, d.y);
    eHi = std::max(eHi, d.e);
  }
  // The line plot starts at the lowest energy, 0. The tiny floor keeps a flat scan from reaching
  // axisOver as an empty range, which would be widened to below zero.
  if (!c.map) yLo = 0, yHi = std::max(yHi, 1e-6);
  const Axis ax = axisOver(xLo, xHi, l.left, l.right);
  // Bottom comes first because pixel rows grow downwards while values grow upwards.
  const Axis ay = axisOver(yLo, yHi, l.bottom, l.top);
  l.xTicks = ticksOf(ax, (l.right - l.left) / 70);
  l.yTicks = ticksOf(ay, (l.bottom - l.top) / 40);
  const auto px = [&](double v) { return static_cast<int>(std::lround(ax.pixel(v))); };
  const auto py = [&](double v) { return static_cast<int>(std::lround(ay.pixel(v))); };

  if (!c.map) {
    // Stable, so points with the same coordinate value stay in scan order.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const Drawn& a, const Drawn& b) { return a.x < b.x; });
    for (const Drawn& d : drawn) l.points.push_back({px(d.x), py(d.y), d.index});
    // Needs just the coordinate, so a selected point that has no energy yet still gets its marker
    // position.
    if (selected && *selected >= 0 && static_cast<std::size_t>(*selected) < profile.points.size())
      if (const auto v = parseDouble(profile.points[static_cast<std::size_t>(*selected)].values[0]))
        l.markX = px(*v);
    c.marked = selected;
    return c;
  }

  // Each cell reaches halfway to the next value of its coordinate on either side.
  std::vector<double> xs, ys;
  for (const Drawn& d : drawn) xs.push_back(d.x), ys.push_back(d.y);
  // Leaves the distinct values in rising order, as the neighbour search in half needs.
  for (auto* v : {&xs, &ys}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  // A cell reaches at most half the scan's usual step: a grid with points missing (a running
  // scan) shows gaps, not cells stretched over them.
  const auto usualHalfStep = [](const std::vector<double>& v) {
    if (v.size() < 2) return 0.5;
    std::vector<double> gaps;
    for (std::size_t k = 1; k < v.size(); ++k) gaps.push_back(v[k] - v[k - 1]);
    // Takes the median gap, so a few missing points do not widen it. Values 0, 10, 20, 50 have
    // gaps 10, 10, 30, giving a half step of 5: the cell at 20 ends at 25, the one at 50 starts at
    // 45.
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    return gaps[gaps.size() / 2] / 2;
  };
  const auto half = [](const std::vector<double>& v, double at, bool below, double most) {
    // Finds the value itself, since v was built from the same numbers; it + 1 is therefore at most
    // the end.
    const auto it = std::lower_bound(v.begin(), v.end(), at);
    if (below) return it == v.begin() ? at - most : std::max(at - most, (at + *(it - 1)) / 2);
    return it + 1 == v.end() ? at + most : std::min(at + most, (at + *(it + 1)) / 2);
  };
  const double xHalf = usualHalfStep(xs), yHalf = usualHalfStep(ys);
  for (const Drawn& d : drawn) {
    ScanChart::Cell cell;
    cell.left = px(half(xs, d.x, true, xHalf));
    cell.right = px(half(xs, d.x, false, xHalf));
    // The upper value gives the top edge, as the y axis is flipped.
    cell.top = py(half(ys, d.y, false, yHalf));
    cell.bottom = py(half(ys, d.y, true, yHalf));
    // When all energies are equal eHi is 0, and each cell takes the lowest level instead of
    // dividing by zero.
    cell.level = eHi > 0 ? d.e / eHi : 0;
    cell.x = px(d.x);
    cell.y = py(d.y);
    cell.index = d.index;
    c.cells.push_back(cell);
  }
  c.lowLabel = "0";
  c.highLabel = formatFixedDecimal(eHi, 2) + " kcal/mol";
  c.marked = selected;
  return c;
}

std::optional<int> scanPointNear(const ScanChart& chart, int x, int y, int radius) {
  std::optional<int> best;
  long bestDistance = static_cast<long>(radius) * radius;
  const auto consider = [&](int px, int py, int index) {
    const long dx = px - x, dy = py - y;
    // Starting from the squared radius makes one test serve for both reach and nearness. With
    // radius 8 the limit is 64: an offset of 5 and 6 gives 61 and hits, 6 and 6 gives 72 and
    // misses. On a tie the later point wins.
    if (dx * dx + dy * dy <= bestDistance) bestDistance = dx * dx + dy * dy, best = index;
  };
  // A layout fills either points or cells, so at most one of these loops finds anything.
  for (const ChartPoint& p : chart.frame.points) consider(p.x, p.y, p.index);
  for (const ScanChart::Cell& cell : chart.cells) consider(cell.x, cell.y, cell.index);
  return best;
}

}  // namespace kestrova
