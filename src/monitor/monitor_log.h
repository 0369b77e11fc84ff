#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "parse/convergence.h"
#include "parse/convergence_follower.h"

namespace kestrova {

// What the monitor window shows of one step: the log's texts, and the numbers drawn.
struct MonitorStep {
  ConvergenceStep step;
  std::optional<double> energy;      // hartree
  std::optional<double> changeKcal;  // from the job's previous step, kcal/mol; set by MonitorLog
  std::array<std::optional<double>, kCriteria> value, threshold;
  std::optional<double> predicted;  // hartree
};

// The step with its texts read as numbers (a text that is no number stays text only).
MonitorStep monitorStep(ConvergenceStep step);

// Records read since the monitor last looked: the reading thread gathers them, the window takes
// them. A restart means that what the window had is to be forgotten first.
struct MonitorBatch {
  bool restarted = false;
  std::vector<MonitorStep> steps;
  std::vector<OptimisationOutcome> outcomes;
  std::vector<JobEnd> ends;
  std::vector<std::string> problems;  // also the restart's message
  std::uint64_t offset = 0;           // bytes of the log read so far
  bool atEndOfFile = false;
  bool finished = false;  // the last job has ended
  bool empty() const { return !restarted && steps.empty() && outcomes.empty() && ends.empty(); }
};

// The sink of the reading thread: records are kept under a lock until take(). The numbers are read
// here, on the reading thread, so that the window's thread only files them.
class MonitorCollector : public ConvergenceFollower::Sink {
 public:
  void step(const ConvergenceStep& s) override;
  void outcome(const OptimisationOutcome& o) override;
  void jobEnd(const JobEnd& end) override;
  void problem(const std::string& message) override;
  void restarted(const std::string& message) override;
  // Where the reading has got; called by the reading thread after each piece.
  void progress(std::uint64_t offset, bool atEndOfFile, bool finished);
  // What was gathered since the last take, or its first `maxSteps` steps: a window that takes a
  // large log's steps a slice at a time stays responsive. Outcomes, job ends and where the reading
  // stands come with the last slice.
  MonitorBatch take(std::size_t maxSteps = SIZE_MAX);
  // Whether steps are waiting to be taken.
  bool pending();

 private:
  std::mutex m_mutex;
  MonitorBatch m_batch;  // all but the steps
  std::deque<MonitorStep> m_steps;
};

// The numbers the plots draw, a column per quantity with a row per step: a plot runs through
// every step of a job at each drawing, and reads only its own column.
struct StepColumns {
  static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  static bool has(double v) { return v == v; }
  std::vector<int> step;
  std::vector<double> energy;                        // hartree, kNone where there is none
  std::array<std::vector<double>, kCriteria> value;  // kNone where there is none
};

// Moving an array to a larger one writes as much fresh memory as it holds, and fresh memory is
// slow to touch the first time (a page fault per page): a large log's columns and plots moved all
// in the same turn of the window's event loop would make a long pause. So they are moved ahead of
// need, one at a time: roomAhead(n) is the room wanted when n elements will soon be held, and
// makeRoom() moves `v` to an array twice as large (or of `room`) when it has less; it tells
// whether it moved.
inline std::size_t roomAhead(std::size_t n) {
  return n + n / 2 + 4096;
}
template <typename T>
bool makeRoom(std::vector<T>& v, std::size_t room) {
  if (v.capacity() >= room) return false;
  v.reserve(std::max(room, 2 * v.capacity()));
  return true;
}

// One job as the monitor knows it so far.
struct MonitorJob {
  int first = 0;  // index of its first step in MonitorLog::steps()
  int count = 0;  // its steps
  std::optional<OptimisationOutcome> outcome;
  std::optional<JobEnd> end;
};

// Everything the monitor window shows of one log, built up batch by batch.
class MonitorLog {
 public:
  // Takes a batch: a restart empties the log first, then the new steps follow the old ones. At
  // most one column is moved ahead of need in a batch: a window that takes a large log a slice at
  // a time moves them in different slices.
  void apply(MonitorBatch batch);

  // A deque: a large log's steps are added without moving those already there.
  const std::deque<MonitorStep>& steps() const { return m_steps; }
  const StepColumns& columns() const { return m_columns; }
  const std::vector<MonitorJob>& jobs() const { return m_jobs; }
  const std::vector<std::string>& problems() const { return m_problems; }
  std::uint64_t offset() const { return m_offset; }
  bool atEndOfFile() const { return m_atEnd; }
  bool finished() const { return m_finished; }
  // Counts the times the log started over: what was drawn from an earlier reading is stale.
  std::uint64_t generation() const { return m_generation; }

  // The job of the steps drawn: that of `selectedStep` when one is selected, else the last.
  int jobOf(std::optional<int> selectedStep) const;

 private:
  MonitorJob& job(int number);

  std::deque<MonitorStep> m_steps;
  StepColumns m_columns;
  std::vector<MonitorJob> m_jobs;  // job n at n - 1
  std::vector<std::string> m_problems;
  std::uint64_t m_offset = 0;
  bool m_atEnd = false;
  bool m_finished = false;
  std::uint64_t m_generation = 0;
};

// The status line: where the log's last job stands, e.g. "Job 2: step 7, running", "Job 1: 12
// steps, optimization completed, Normal termination", "Job 1: 5 steps, optimization stopped
// (Number of steps exceeded, NStep=   5), Error termination in l9999".
std::string monitorStatus(const MonitorLog& log);

}  // namespace kestrova
