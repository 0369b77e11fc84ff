#include "monitor/monitor_log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "monitor/convergence_chart.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;

// The first `count` lines of a text.
std::string firstLines(const std::string& text, int count) {
  std::size_t end = 0;
  for (int i = 0; i < count && end != std::string::npos; ++i) {
    end = text.find('\n', end);
    if (end != std::string::npos) ++end;
  }
  return end == std::string::npos ? text : text.substr(0, end);
}

// Polls a follower until it has read all there is, and hands the monitor what it gathered.
void pollInto(ConvergenceFollower& follower, MonitorCollector& collector, MonitorLog& log) {
  follower.poll();
  collector.progress(follower.offset(), follower.atEndOfFile(), follower.finished());
  log.apply(collector.take());
}

// The status line as the log is written, one stage at a time, and what the monitor knows at the
// end: the change of energy within a job, none across jobs, and a value that is no number.
TEST(MonitorLog, StatusAsTheLogGrowsAndTheStepsAtItsEnd) {
  const std::string whole = test::readBytes(test::dataFile("convergence_two_jobs.log"));
  TempDir dir;
  const std::string path = dir.file("job.log");
  test::writeBytes(path, "");
  MonitorCollector collector;
  ConvergenceFollower follower(path, collector);
  MonitorLog log;
  const struct {
    int lines;
    const char* status;
  } stages[] = {
      {2, "No optimisation step yet"},
      {10, "Job 1: step 1, running"},
      {16, "Job 1: 2 steps, optimization completed"},
      {18, "Job 1: 2 steps, optimization completed, Normal termination"},
      {28, "Job 2: step 1, running"},
      {29, "Job 2: 1 step, optimization stopped (Number of steps exceeded,  NStep=   1)"},
      {31,
       "Job 2: 1 step, optimization stopped (Number of steps exceeded,  NStep=   1), "
       "Error termination in l9999"},
  };
  for (const auto& stage : stages) {
    test::writeBytes(path, firstLines(whole, stage.lines));
    pollInto(follower, collector, log);
    EXPECT_EQ(monitorStatus(log), stage.status) << stage.lines << " lines";
  }
  EXPECT_FALSE(log.finished());
  pollInto(follower, collector, log);
  EXPECT_TRUE(log.finished()) << "the error termination stayed the last line";

  ASSERT_EQ(log.steps().size(), 3u);
  ASSERT_EQ(log.jobs().size(), 2u);
  EXPECT_EQ(log.jobs()[1].first, 2);
  EXPECT_FALSE(log.steps()[0].changeKcal);
  EXPECT_NEAR(*log.steps()[1].changeKcal, -6.51228146, 1e-8);
  EXPECT_FALSE(log.steps()[2].changeKcal) << "a job's first step has no change";
  EXPECT_FALSE(log.steps()[2].value[0]) << "\"********\" is no number";
  EXPECT_EQ(log.steps()[2].step.criteria[0].value, "********");
  EXPECT_FALSE(log.steps()[1].value[2]) << "no displacement printed";
  EXPECT_EQ(log.problems().size(), 2u);
  EXPECT_EQ(log.jobOf(std::nullopt), 2);
  EXPECT_EQ(log.jobOf(1), 1);
}

// A log replaced by another file, or cut shorter, is read again: the monitor forgets what it had.
TEST(MonitorLog, AReplacedOrShortenedLogStartsOver) {
  const std::string whole = test::readBytes(test::dataFile("convergence_two_jobs.log"));
  TempDir dir;
  const std::string path = dir.file("job.log");
  test::writeBytes(path, whole);
  MonitorCollector collector;
  ConvergenceFollower follower(path, collector);
  MonitorLog log;
  pollInto(follower, collector, log);
  ASSERT_EQ(log.steps().size(), 3u);

  test::writeBytes(dir.file("new.log"), firstLines(whole, 10));
  std::filesystem::rename(dir.file("new.log"), path);
  pollInto(follower, collector, log);
  EXPECT_EQ(log.steps().size(), 1u);
  ASSERT_FALSE(log.problems().empty());
  EXPECT_EQ(log.problems().back(),
            "The log " + path + " was replaced: reading it again from its beginning.");

  test::writeBytes(path, whole);
  pollInto(follower, collector, log);
  EXPECT_EQ(log.steps().size(), 3u) << "grown in place: read on";
  std::filesystem::resize_file(path, 200);
  pollInto(follower, collector, log);
  EXPECT_TRUE(log.steps().empty());
  EXPECT_EQ(log.problems().back(),
            "The log " + path + " became shorter: reading it again from its beginning.");
}

// The window's thread takes small slices while the reading thread is still adding steps: at the
// end the monitor holds every step of the log once, in order, with the jobs' ends.
TEST(MonitorLog, SlicesTakenWhileAnotherThreadReads) {
  SKIP_WITHOUT_CORPUS();
  for (const char* name :
       {"gaussian-logs/g03/ethane_scan_1.log", "gaussian-logs/g09/BSL_opt_freq_DFT.out"}) {
    const std::string path = test::corpusFile(name);
    SCOPED_TRACE(path);
    struct Count : ConvergenceSink {
      std::size_t steps = 0, ends = 0;
      void step(const ConvergenceStep&) override { ++steps; }
      void jobEnd(const JobEnd&) override { ++ends; }
    } whole;
    readConvergence(path, whole);

    MonitorCollector collector;
    std::atomic<bool> done{false};
    std::thread reader([&] {
      ConvergenceFollower follower(path, collector);
      do {
        follower.poll(4096);
        collector.progress(follower.offset(), follower.atEndOfFile(), follower.finished());
      } while (!follower.atEndOfFile());
      done = true;
    });
    MonitorLog log;
    std::size_t ends = 0;
    for (;;) {
      const bool last = done;  // read before taking: what came before it is all there
      MonitorBatch batch = collector.take(3);
      EXPECT_LE(batch.steps.size(), 3u);
      ends += batch.ends.size();
      log.apply(std::move(batch));
      if (last && !collector.pending()) break;
    }
    reader.join();
    EXPECT_EQ(log.steps().size(), whole.steps);
    EXPECT_EQ(ends, whole.ends);
    EXPECT_TRUE(log.atEndOfFile());
    for (std::size_t i = 1; i < log.steps().size(); ++i)
      EXPECT_LT(log.steps()[i - 1].step.line, log.steps()[i].step.line);
  }
}

TEST(ConvergenceChart, TicksAndTheirLabels) {
  const struct {
    double lo, hi;
    int count;
    bool integers;
    std::vector<double> ticks;
  } cases[] = {
      {0, 1.05, 5, false, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},
      {1, 16, 4, true, {5, 10, 15}},
      {1, 3, 8, true, {1, 2, 3}},
      {0, 7.3, 3, false, {0, 2, 4, 6}},
      {2, 2, 5, false, {2}},
      {3, 1, 5, false, {}},
  };
  for (const auto& c : cases) {
    const std::vector<double> ticks = linearTicks(c.lo, c.hi, c.count, c.integers);
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.lo << ".." << c.hi;
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12);
  }
  EXPECT_EQ(tickLabel(0.6000000000000001, 0.2), "0.6");
  EXPECT_EQ(tickLabel(0.05, 0.05), "0.05");
  EXPECT_EQ(tickLabel(15, 5), "15");
}

// A criterion on its logarithmic scale: whole decades around the values and the threshold, a zero
// at the bottom edge, the threshold's line between; and the values under the mouse.
TEST(ConvergenceChart, LogarithmicScaleWithThreshold) {
  ChartData d;
  d.logScale = true;
  d.x = {1, 2, 3};
  d.y = {0.06, 0.00003, 0};
  d.index = {0, 1, 2};
  d.threshold = 0.00045;
  const ChartLayout l = layOutChart(d, 400, 300);
  ASSERT_EQ(l.yTicks.size(), 5u);
  EXPECT_EQ(l.yTicks.front().label, "1e-5");
  EXPECT_EQ(l.yTicks.back().label, "1e-1");
  EXPECT_EQ(l.yTicks.front().pixel, l.bottom);
  EXPECT_EQ(l.yTicks.back().pixel, l.top);
  ASSERT_EQ(l.points.size(), 3u);
  EXPECT_EQ(l.points[2].y, l.bottom) << "a zero sits on the bottom edge";
  EXPECT_GT(l.points[1].y, *l.thresholdY);
  EXPECT_LT(l.points[0].y, *l.thresholdY);
  EXPECT_EQ(l.thresholdLabel, "threshold 0.00045");
  EXPECT_EQ(pointNear(l, l.points[1].x + 3, l.points[1].y - 4, 8), 1u);
  EXPECT_FALSE(pointNear(l, l.points[1].x + 30, l.points[1].y, 8));
}

// The energy chart is in kcal/mol above the job's lowest step, and only the job's steps with an
// energy are drawn; many more steps than pixels keep the shape of the line.
TEST(ConvergenceChart, EnergyAboveTheLowestAndThinnedLines) {
  MonitorLog log;
  MonitorBatch batch;
  for (int i = 0; i < 3; ++i) {
    ConvergenceStep s;
    s.step = i + 1;
    if (i != 1) s.scfEnergy = i == 0 ? "-76.40" : "-76.41";
    batch.steps.push_back(monitorStep(s));
  }
  log.apply(batch);
  ChartData e;
  energyChart(log, 1, 2, e);
  EXPECT_EQ(e.x, (std::vector<double>{1, 3}));
  EXPECT_NEAR((e.y[0] - e.yShift) * e.yFactor, 0.01 * 627.509474, 1e-6);
  EXPECT_EQ(e.y[1], e.yShift);
  EXPECT_EQ(e.markedStep, 3);
  const ChartLayout l = layOutChart(e, 300, 200);
  EXPECT_EQ(l.points[1].y, l.bottom);
  energyChart(log, 2, std::nullopt, e);
  EXPECT_EQ(layOutChart(e, 300, 200).empty, "No SCF energy in this job");

  ChartData many;
  for (int i = 0; i < 100000; ++i) {
    many.x.push_back(i + 1);
    many.y.push_back(i == 50000 ? 100 : i == 70000 ? 0 : 1 + i % 7);
    many.index.push_back(i);
  }
  const ChartLayout thin = layOutChart(many, 300, 200);
  EXPECT_LE(thin.points.size(), 4u * (thin.right - thin.left + 1));
  EXPECT_EQ(thin.points.front().index, 0);
  EXPECT_EQ(thin.points.back().index, 99999);
  const auto has = [&](int index) {
    return std::any_of(thin.points.begin(), thin.points.end(),
                       [&](const ChartPoint& p) { return p.index == index; });
  };
  EXPECT_TRUE(has(50000)) << "the highest value stays";
  EXPECT_TRUE(has(70000)) << "the lowest value stays";
}

// A criterion's plot taken in batch by batch, as the window takes a log, is the plot drawn from
// the whole log at once: the same points, and the threshold of the drawn job's last step that
// prints one, also when the newest steps print none, a new job has none yet, or the log starts
// over.
TEST(ConvergenceChart, TakenBatchByBatchAsDrawnAtOnce) {
  struct Step {
    int job;
    const char* value;  // the Maximum Force, with its threshold; none when both are ""
    const char* threshold;
  };
  const struct {
    bool restarted;
    std::vector<Step> steps;
  } batches[] = {
      {false, {{1, "0.5", "0.00045"}, {1, "0.05", "0.00045"}}},
      {false, {{1, "", ""}, {1, "", ""}}},
      {false, {{1, "0.01", "0.0003"}, {1, "", ""}}},
      {false, {{2, "", ""}}},
      {false, {{2, "0.2", "0.0009"}, {2, "0.1", ""}}},
      {true, {{1, "", ""}}},
      {false, {{1, "0.3", "0.0002"}}},
  };
  MonitorLog log;
  ChartData taken;
  int number = 0;
  for (std::size_t b = 0; b < std::size(batches); ++b) {
    MonitorBatch batch;
    batch.restarted = batches[b].restarted;
    for (const Step& step : batches[b].steps) {
      ConvergenceStep s;
      s.job = step.job;
      s.step = ++number;
      if (*step.value) s.criteria[0] = {true, step.value, step.threshold, false};
      batch.steps.push_back(monitorStep(s));
    }
    log.apply(batch);
    const int job = log.jobOf(std::nullopt);
    criterionChart(log, job, Criterion::MaxForce, std::nullopt, taken);
    ChartData whole;
    criterionChart(log, job, Criterion::MaxForce, std::nullopt, whole);
    EXPECT_EQ(taken.x, whole.x) << "after batch " << b + 1;
    EXPECT_EQ(taken.y, whole.y) << "after batch " << b + 1;
    EXPECT_EQ(taken.index, whole.index) << "after batch " << b + 1;
    EXPECT_EQ(taken.threshold, whole.threshold) << "after batch " << b + 1;
  }
  EXPECT_EQ(taken.threshold, 0.0002);
}

}  // namespace
}  // namespace kestrova
