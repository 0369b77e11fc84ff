#include "cli/convergence_command.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <memory>

#include "cli/rows_writer.h"
#include "parse/convergence.h"
#include "parse/convergence_follower.h"
#include "parse/numbers.h"
#include "parse/text.h"

namespace kestrova::cli {

namespace {

const std::vector<Column>& convergenceColumns() {
  static const std::vector<Column> columns = {
      {"job", 3, true},
      {"step", 4, true},
      {"scf_energy_hartree", 18, true},
      {"delta_kcal_mol", 14, true},
      {"max_force", 9, true},
      {"max_force_threshold", 19, true},
      {"rms_force", 9, true},
      {"rms_force_threshold", 19, true},
      {"max_displacement", 16, true},
      {"max_displacement_threshold", 26, true},
      {"rms_displacement", 16, true},
      {"rms_displacement_threshold", 26, true},
      {"flags", 5, false},
      {"predicted_change_hartree", 24, true},
      {"line", 8, true},
  };
  return columns;
}

// The rows of the steps, each written as its table is handed over; a job's first step has no
// change of energy, nor a step after one without an energy.
class ConvergenceRows : public ConvergenceFollower::Sink {
 public:
  explicit ConvergenceRows(RowWriter& writer) : m_writer(writer) {}

  void step(const ConvergenceStep& s) override {
    if (s.job != m_job) {
      m_job = s.job;
      m_previous.reset();
    }
    m_jobText = std::to_string(s.job);
    m_stepText = std::to_string(s.step);
    m_lineText = std::to_string(s.line);
    const std::optional<double> energy = s.scfEnergy ? parseDouble(*s.scfEnergy) : std::nullopt;
    const bool hasChange = energy && m_previous;
    if (hasChange) m_change = formatEnergyChangeKcal(*m_previous, *energy);
    m_previous = energy;
    const std::optional<double> predicted =
        s.predictedChange ? parseFortranNumber(*s.predictedChange) : std::nullopt;
    if (predicted) m_predicted = formatGeneral(*predicted);

    Cells& c = m_cells;
    c.clear();
    c.push_back(m_jobText);
    c.push_back(m_stepText);
    c.push_back(s.scfEnergy);
    c.push_back(hasChange ? std::optional<std::string_view>(m_change) : std::nullopt);
    m_flags.clear();
    for (const CriterionValue& v : s.criteria) {
      c.push_back(v.present ? std::optional<std::string_view>(v.value) : std::nullopt);
      c.push_back(v.present ? std::optional<std::string_view>(v.threshold) : std::nullopt);
      if (v.present) m_flags += v.converged ? 'Y' : 'N';
    }
    c.push_back(m_flags);
    if (!s.predictedChange)
      c.push_back(std::nullopt);
    else if (predicted)
      c.push_back(m_predicted);
    else
      c.push_back(*s.predictedChange);  // named on standard error already
    c.push_back(m_lineText);
    m_writer.row(c);
  }
  void problem(const std::string& message) override { printMessage(message); }
  // The rows already written stay; the log's steps follow them again from its first.
  void restarted(const std::string& message) override {
    printMessage(message);
    m_job = 0;
    m_previous.reset();
  }

 private:
  RowWriter& m_writer;
  // The texts of a row's cells that the step does not hold; kept from row to row with their
  // cells, so that their room is reused.
  Cells m_cells;
  std::string m_jobText, m_stepText, m_change, m_flags, m_predicted, m_lineText;
  int m_job = 0;
  std::optional<double> m_previous;
};

std::string noTableMessage(const std::string& path) {
  return "There is no \"Converged?\" table in " + path + ".";
}

// Set by SIGINT and SIGTERM while a log is followed.
volatile std::sig_atomic_t g_interrupted = 0;

void onInterrupt(int) {
  g_interrupted = 1;
}

// Waits `seconds`, or less when a signal comes.
void pause(double seconds) {
  timespec t{};
  t.tv_sec = static_cast<time_t>(seconds);
  t.tv_nsec = static_cast<long>((seconds - static_cast<double>(t.tv_sec)) * 1e9);
  ::nanosleep(&t, nullptr);
}

// Waits for the log to change, where the system tells of changes (inotify), at most `seconds`,
// and less when a signal comes. Its size is looked at after every wait all the same: a network
// file system tells of no change made on another machine.
class ChangeWait {
 public:
  explicit ChangeWait(std::string path)
      : m_path(std::move(path)), m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~ChangeWait() {
    if (m_fd >= 0) ::close(m_fd);
  }
  ChangeWait(const ChangeWait&) = delete;
  ChangeWait& operator=(const ChangeWait&) = delete;

  void wait(double seconds) {
    // Watched again each time: a log replaced by another file is watched as the new file.
    if (m_fd < 0 || ::inotify_add_watch(m_fd, m_path.c_str(),
                                        IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF |
                                            IN_DELETE_SELF) < 0) {
      pause(seconds);
      return;
    }
    pollfd p{m_fd, POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(seconds * 1000));
    char events[4096];
    while (::read(m_fd, events, sizeof events) > 0) {
    }
  }

 private:
  std::string m_path;
  int m_fd;
};

}  // namespace

int convergence(const Invocation& inv) {
  const auto format = formatOption(inv, "convergence");
  if (!format || !onlyOptions(inv, {"format"}, "convergence")) return kUsage;
  const std::unique_ptr<Output> out = openOutput(inv);
  RowWriter writer(*format, convergenceColumns(), *out);
  ConvergenceRows rows(writer);
  readConvergence(inv.input, rows);
  if (writer.rows() == 0) {
    printMessage(noTableMessage(inv.input));
    return kNothingFound;
  }
  writer.finish();
  out->commit();
  return kProduced;
}

int watch(const Invocation& inv) {
  const auto format = formatOption(inv, "watch");
  if (!format || !onlyOptions(inv, {"format", "interval"}, "watch")) return kUsage;
  double interval = 1.0;
  for (const auto& [name, value] : inv.options) {
    if (name != "interval") continue;
    const auto v = parseDouble(value);
    if (!v || *v < 0.01 || *v > 3600) {
      printMessage("kestrova-cli: watch takes --interval SECONDS, from 0.01 to 3600");
      return kUsage;
    }
    interval = *v;
  }

  struct sigaction action {};
  action.sa_handler = onInterrupt;  // no SA_RESTART: the pause ends at once
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);

  const std::unique_ptr<Output> out = openOutput(inv);
  RowWriter writer(*format, convergenceColumns(), *out);
  ConvergenceRows rows(writer);
  ConvergenceFollower follower(inv.input, rows);
  ChangeWait change(inv.input);
  for (;;) {
    follower.poll();
    out->flush();
    if (follower.finished()) {
      if (writer.rows() == 0) printMessage(noTableMessage(inv.input));
      writer.finish();
      out->commit();
      return follower.lastEnd()->normal ? kProduced : kErrorTermination;
    }
    if (g_interrupted) break;
    // A job's end as the last line ends the watch unless another job follows at once: that is
    // looked at again soon, however long the interval.
    change.wait(follower.endIsLast() ? std::min(interval, 0.5) : interval);
    if (g_interrupted) break;
  }
  writer.finish();
  out->commit();
  return kInterrupted;
}

}  // namespace kestrova::cli
