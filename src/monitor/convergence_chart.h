#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "monitor/monitor_log.h"

namespace kestrova {

// What one of the monitor's plots draws, against the optimisation step: the energy of each step
// above the job's lowest (kcal/mol), or one convergence criterion on a logarithmic scale with its
// threshold.
struct ChartData {
  std::string title, yLabel;
  bool logScale = false;
  std::vector<double> x, y;  // step number and value of each point that has a number
  std::vector<int> index;    // the MonitorLog step of each point
  // The value drawn is (y - yShift) x yFactor: the energy is kept in hartree and drawn in kcal/mol
  // above the lowest, so that a new lowest step changes two numbers, not every point.
  double yShift = 0, yFactor = 1;
  // What the points were taken from: the job, the log's reading, and how many of the job's steps.
  int job = 0;
  std::uint64_t generation = 0;
  std::size_t taken = 0;
  std::optional<double> threshold;
  std::optional<double> markedStep;  // the selected step, drawn as a line
  std::string empty;                 // said in place of the plot when it has no point
};

// Fill `into` with the plot of a job. When `into` already holds the same job of the same reading,
// only the steps added since are taken in: a window drawing a large job as it grows does work for
// the new steps only.
void energyChart(const MonitorLog& log, int job, std::optional<int> selected, ChartData& into);
void criterionChart(const MonitorLog& log, int job, Criterion criterion,
                    std::optional<int> selected, ChartData& into);

// Moves at most one of the chart's arrays ahead of need, as makeRoom() does an array; tells
// whether it moved one.
bool makeRoom(ChartData& d, std::size_t room);

struct ChartTick {
  int pixel = 0;  // from the left (x) or the top (y) of the chart
  std::string label;
};

struct ChartPoint {
  int x = 0, y = 0;
  int index = 0;  // the MonitorLog step
  friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

// A chart laid out in pixels of a width x height surface. The plot area runs from (left, top) to
// (right, bottom); values off it (a zero on a logarithmic scale) are drawn at its bottom edge.
struct ChartLayout {
  int width = 0, height = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  std::string title, xLabel, yLabel, empty;
  std::vector<ChartTick> xTicks, yTicks;
  // In step order; where there are more than two points to a pixel column, only the first, the
  // lowest, the highest and the last of each column are kept: the line looks the same.
  std::vector<ChartPoint> points;
  std::optional<int> thresholdY;
  std::string thresholdLabel;
  std::optional<int> markX;
};

ChartLayout layOutChart(const ChartData& data, int width, int height);

// The point within `radius` pixels of (x, y) nearest to it, as an index into layout.points.
std::optional<std::size_t> pointNear(const ChartLayout& layout, int x, int y, int radius);

// Tick values for a linear axis over [lo, hi]: multiples of 1, 2 or 5 times a power of ten, about
// `count` of them (lo itself when lo == hi). `integers` keeps the step at 1 or more.
std::vector<double> linearTicks(double lo, double hi, int count, bool integers);
// A tick value as text with as many decimals as the step between ticks needs.
std::string tickLabel(double value, double step);

}  // namespace kestrova
