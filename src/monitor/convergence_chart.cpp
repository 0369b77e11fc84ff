#include "monitor/convergence_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "parse/numbers.h"

namespace kestrova {

namespace {

// The plot area's distance from the chart's edges, pixels: room for the title above, the tick
// values and the axis label on the left and below.
constexpr int kLeft = 74, kRight = 14, kTop = 26, kBottom = 44;

const char* const kTitles[kCriteria] = {"Maximum Force", "RMS Force", "Maximum Displacement",
                                        "RMS Displacement"};
// Gaussian prints forces and displacements in atomic units.
const char* const kUnits[kCriteria] = {"hartree/bohr", "hartree/bohr", "bohr", "bohr"};

double niceStep(double rough, bool integers) {
  if (!(rough > 0)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  const double f = rough / power;
  const double step = (f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10) * power;
  return integers ? std::max(1.0, std::round(step)) : step;
}

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

}  // namespace

std::vector<double> linearTicks(double lo, double hi, int count, bool integers) {
  std::vector<double> ticks;
  if (lo == hi) return {lo};  // one step: its own number
  if (!(hi > lo) || count < 1) return ticks;
  const double step = niceStep((hi - lo) / count, integers);
  for (double t = std::ceil(lo / step - 1e-9) * step; t <= hi + step * 1e-9; t += step)
    ticks.push_back(std::abs(t) < step * 1e-9 ? 0.0 : t);
  return ticks;
}

std::string tickLabel(double value, double step) {
  const int decimals =
      step >= 1 ? 0 : std::min(9, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  char pattern[16];
  std::snprintf(pattern, sizeof pattern, "%%.%df", decimals);
  return format(pattern, value);
}

namespace {

// Readies `d` for the job's steps from d.taken on: for all of them when it held something else.
// Returns the job, or nullptr when the log has no such job.
const MonitorJob* startChart(const MonitorLog& log, int job, std::optional<int> selected,
                             ChartData& d) {
  if (d.job != job || d.generation != log.generation()) {
    d.x.clear();
    d.y.clear();
    d.index.clear();
    d.job = job;
    d.generation = log.generation();
    d.taken = 0;
    d.yShift = 0;
    d.threshold.reset();
  }
  d.markedStep.reset();
  if (job < 1 || job > static_cast<int>(log.jobs().size())) return nullptr;
  if (selected && log.jobOf(selected) == job)
    d.markedStep = log.columns().step[static_cast<std::size_t>(*selected)];
  return &log.jobs()[static_cast<std::size_t>(job - 1)];
}

}  // namespace

void energyChart(const MonitorLog& log, int job, std::optional<int> selected, ChartData& d) {
  d.title = "Energy";
  d.yLabel = "E - E(lowest), kcal/mol";
  d.empty = "No SCF energy in this job";
  d.logScale = false;
  d.yFactor = kKcalPerMolPerHartree;
  const MonitorJob* j = startChart(log, job, selected, d);
  if (j == nullptr) return;
  const std::vector<double>& energy = log.columns().energy;
  const std::vector<int>& step = log.columns().step;
  const auto end = static_cast<std::size_t>(j->first + j->count);
  for (std::size_t i = static_cast<std::size_t>(j->first) + d.taken; i < end; ++i) {
    if (!StepColumns::has(energy[i])) continue;
    if (d.y.empty() || energy[i] < d.yShift) d.yShift = energy[i];
    d.x.push_back(step[i]);
    d.y.push_back(energy[i]);
    d.index.push_back(static_cast<int>(i));
  }
  d.taken = static_cast<std::size_t>(j->count);
}

void criterionChart(const MonitorLog& log, int job, Criterion criterion,
                    std::optional<int> selected, ChartData& d) {
  const auto c = static_cast<std::size_t>(criterion);
  d.title = kTitles[c];
  d.yLabel = kUnits[c];
  d.empty = "Not printed in this job";
  d.logScale = true;
  const MonitorJob* j = startChart(log, job, selected, d);
  if (j == nullptr) {
    d.threshold.reset();
    return;
  }
  const std::vector<double>& value = log.columns().value[c];
  const std::vector<int>& step = log.columns().step;
  const auto first = static_cast<std::size_t>(j->first),
             end = first + static_cast<std::size_t>(j->count);
  // The threshold of the job's last step that has one, should they differ. Only the new steps are
  // looked through: a job that prints none would otherwise be run through at every drawing.
  for (std::size_t i = end; i > first + d.taken; --i) {
    if (const std::optional<double>& t = log.steps()[i - 1].threshold[c]) {
      d.threshold = t;
      break;
    }
  }
  for (std::size_t i = first + d.taken; i < end; ++i) {
    if (!StepColumns::has(value[i])) continue;
    d.x.push_back(step[i]);
    d.y.push_back(value[i]);
    d.index.push_back(static_cast<int>(i));
  }
  d.taken = static_cast<std::size_t>(j->count);
}

bool makeRoom(ChartData& d, std::size_t room) {
  return makeRoom(d.x, room) || makeRoom(d.y, room) || makeRoom(d.index, room);
}

ChartLayout layOutChart(const ChartData& data, int width, int height) {
  ChartLayout l;
  l.width = width;
  l.height = height;
  l.left = kLeft;
  l.top = kTop;
  l.right = std::max(l.left + 1, width - kRight);
  l.bottom = std::max(l.top + 1, height - kBottom);
  l.title = data.title;
  l.xLabel = "Step";
  l.yLabel = data.yLabel;
  if (data.x.empty()) {
    l.empty = data.empty;
    return l;
  }

  // Steps: from the first to the last, half a step free at each end.
  const auto [xMin, xMax] = std::minmax_element(data.x.begin(), data.x.end());
  const double x0 = *xMin - 0.5, x1 = *xMax + 0.5;
  // Pixels are rounded half up: every value here lies on the surface or above its edges.
  const double xScale = (l.right - l.left) / (x1 - x0);
  const auto xPixel = [&](double x) { return l.left + static_cast<int>((x - x0) * xScale + 0.5); };
  const std::vector<double> xt =
      linearTicks(*xMin, *xMax, std::max(1, (l.right - l.left) / 70), true);
  for (double t : xt) l.xTicks.push_back({xPixel(t), tickLabel(t, 1)});

  // Values: from zero on the energy's scale; whole decades around the values and the threshold on
  // a logarithmic one.
  double y0 = 0, y1 = 1;
  if (data.logScale) {
    double lo = std::numeric_limits<double>::infinity(), hi = 0;
    for (double v : data.y)
      if (v > 0) lo = std::min(lo, v), hi = std::max(hi, v);
    if (data.threshold && *data.threshold > 0)
      lo = std::min(lo, *data.threshold), hi = std::max(hi, *data.threshold);
    if (hi == 0) lo = hi = 1;  // every value zero: one decade under 1
    y0 = std::floor(std::log10(lo));
    y1 = std::ceil(std::log10(hi));
    if (y1 <= y0) y0 -= 1;
    // A labelled decade every 22 pixels at the closest.
    const int decades = static_cast<int>(y1 - y0);
    const int every = std::max(1, decades * 22 / std::max(1, l.bottom - l.top) + 1);
    for (int e = static_cast<int>(y0); e <= static_cast<int>(y1); e += every) {
      const double p = (e - y0) / (y1 - y0) * (l.bottom - l.top);
      l.yTicks.push_back({l.bottom - static_cast<int>(std::lround(p)), "1e" + std::to_string(e)});
    }
  } else {
    const double hi =
        (*std::max_element(data.y.begin(), data.y.end()) - data.yShift) * data.yFactor;
    y1 = hi > 0 ? hi * 1.05 : 1;
    const std::vector<double> yt = linearTicks(0, y1, std::max(1, (l.bottom - l.top) / 40), false);
    const double step = yt.size() > 1 ? yt[1] - yt[0] : y1;
    for (double t : yt)
      l.yTicks.push_back({l.bottom - static_cast<int>(std::lround(t / y1 * (l.bottom - l.top))),
                          tickLabel(t, step)});
  }
  const double yScale = (l.bottom - l.top) / (y1 - y0);
  const auto yPixel = [&](double v) {
    v = (v - data.yShift) * data.yFactor;
    if (data.logScale) {
      if (!(v > 0)) return l.bottom;
      v = std::log10(v);
    }
    const double p = l.bottom - (v - y0) * yScale;
    return static_cast<int>(std::clamp(p, double(l.top), double(l.bottom)) + 0.5);
  };

  // Thinned to at most four points a pixel column: the first, the lowest, the highest and the
  // last. A pixel grows with its value on both scales, so the values are compared, and only the
  // points kept are turned into pixels.
  const std::size_t n = data.x.size();
  const bool thin = n > static_cast<std::size_t>(2 * (l.right - l.left));
  l.points.reserve(thin ? static_cast<std::size_t>(4 * (l.right - l.left + 1)) : n);
  const auto keep = [&](std::size_t k, int px) {
    l.points.push_back({px, yPixel(data.y[k]), data.index[k]});
  };
  std::size_t i = 0;
  while (i < n) {
    const int px = xPixel(data.x[i]);
    std::size_t end = i + 1, low = i, high = i;
    if (thin) {
      for (; end < n && xPixel(data.x[end]) == px; ++end) {
        // Below every other value on a logarithmic scale: a zero or a negative one.
        const double y = data.logScale && !(data.y[end] > 0) ? -HUGE_VAL : data.y[end];
        const double yLow = data.logScale && !(data.y[low] > 0) ? -HUGE_VAL : data.y[low];
        if (y < yLow) low = end;
        if (y > data.y[high]) high = end;
      }
    }
    if (end - i <= 2) {
      for (std::size_t k = i; k < end; ++k) keep(k, px);
    } else {
      std::size_t kept[] = {i, low, high, end - 1};
      std::sort(std::begin(kept), std::end(kept));
      for (std::size_t k = 0; k < 4; ++k)
        if (k == 0 || kept[k] != kept[k - 1]) keep(kept[k], px);
    }
    i = end;
  }

  if (data.threshold) {
    l.thresholdY = yPixel(*data.threshold);
    l.thresholdLabel = "threshold " + format("%g", *data.threshold);
  }
  if (data.markedStep) l.markX = xPixel(*data.markedStep);
  return l;
}

std::optional<std::size_t> pointNear(const ChartLayout& layout, int x, int y, int radius) {
  std::optional<std::size_t> best;
  long bestDistance = static_cast<long>(radius) * radius;
  for (std::size_t i = 0; i < layout.points.size(); ++i) {
    const long dx = layout.points[i].x - x, dy = layout.points[i].y - y;
    const long d = dx * dx + dy * dy;
    if (d <= bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

}  // namespace kestrova
