#include "cli/convergence_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <memory>

#include "cli/rows_writer.h"
#include "parse/appended_bytes.h"
#include "parse/convergence.h"
#include "parse/errors.h"
#include "parse/numbers.h"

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
class ConvergenceRows : public ConvergenceSink {
 public:
  explicit ConvergenceRows(RowWriter& writer) : m_writer(writer) {}

  void step(const ConvergenceStep& s) override {
    if (s.job != m_job) {
      m_job = s.job;
      m_previous.reset();
    }
    Cells& c = m_cells;
    c.clear();
    c.push_back(std::to_string(s.job));
    c.push_back(std::to_string(s.step));
    c.push_back(s.scfEnergy);
    const std::optional<double> energy = s.scfEnergy ? parseDouble(*s.scfEnergy) : std::nullopt;
    c.push_back(energy && m_previous ? std::optional(formatEnergyChangeKcal(*m_previous, *energy))
                                     : std::nullopt);
    m_previous = energy;
    std::string flags;
    for (const CriterionValue& v : s.criteria) {
      c.push_back(v.present ? std::optional(v.value) : std::nullopt);
      c.push_back(v.present ? std::optional(v.threshold) : std::nullopt);
      if (v.present) flags += v.converged ? 'Y' : 'N';
    }
    c.push_back(flags);
    if (!s.predictedChange) {
      c.push_back(std::nullopt);
    } else if (const auto v = parseFortranNumber(*s.predictedChange)) {
      c.push_back(formatGeneral(*v));
    } else {
      c.push_back(*s.predictedChange);  // named on standard error already
    }
    c.push_back(std::to_string(s.line));
    m_writer.row(c);
  }
  void jobEnd(const JobEnd& end) override { m_lastEnd = end; }
  void problem(const std::string& message) override { printMessage(message); }

  const std::optional<JobEnd>& lastEnd() const { return m_lastEnd; }

 private:
  RowWriter& m_writer;
  Cells m_cells;  // kept from row to row: its room is reused
  int m_job = 0;
  std::optional<double> m_previous;
  std::optional<JobEnd> m_lastEnd;
};

std::optional<RowFormat> formatOption(const Invocation& inv, std::string_view command) {
  RowFormat format = RowFormat::Table;
  for (const auto& [name, value] : inv.options) {
    if (name != "format") continue;
    const auto f = parseRowFormat(value);
    if (!f) {
      printMessage("kestrova-cli: " + std::string(command) +
                   " takes --format table, csv, tsv or json, not \"" + value + "\"");
      return std::nullopt;
    }
    format = *f;
  }
  return format;
}

bool onlyOptions(const Invocation& inv, std::initializer_list<std::string_view> allowed,
                 std::string_view command) {
  for (const auto& option : inv.options) {
    bool known = false;
    for (std::string_view a : allowed) known = known || option.first == a;
    if (!known) {
      printMessage("kestrova-cli: " + std::string(command) + " has no option --" + option.first);
      return false;
    }
  }
  return true;
}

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

}  // namespace

int convergence(const Invocation& inv) {
  const auto format = formatOption(inv, "convergence");
  if (!format || !onlyOptions(inv, {"format"}, "convergence")) return kUsage;
  try {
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
  } catch (const Error& e) {
    printMessage(e.what());
    return kFailed;
  }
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

  try {
    const std::unique_ptr<Output> out = openOutput(inv);
    RowWriter writer(*format, convergenceColumns(), *out);
    // What follows the log; made again when the log is replaced or cut short.
    struct Follow {
      LineScanner scanner{ConvergencePass::texts()};
      ConvergenceRows rows;
      ConvergencePass pass;
      AppendedBytes file;
      Follow(const std::string& path, RowWriter& w)
          : rows(w), pass(path, rows, scanner), file(path) {}
    };
    auto follow = std::make_unique<Follow>(inv.input, writer);
    std::optional<ino_t> inode;
    bool endSeenBefore = false;
    for (;;) {
      struct stat st {};
      if (::stat(inv.input.c_str(), &st) != 0)
        throw FileError(inv.input, "read", systemReason(errno));
      const bool replaced = inode && *inode != st.st_ino;
      const bool shorter = static_cast<std::uint64_t>(st.st_size) < follow->file.offset();
      if (replaced || shorter) {
        printMessage("The log " + inv.input + (replaced ? " was replaced" : " became shorter") +
                     ": reading it again from its beginning.");
        follow = std::make_unique<Follow>(inv.input, writer);
        endSeenBefore = false;
      }
      inode = st.st_ino;
      const FoundFn take = [&follow](const FoundLine& f) { follow->pass.take(f); };
      const std::uint64_t read = follow->file.readInto(follow->scanner, take);
      out->flush();
      // The last job has ended when its ending line is the log's last line and stays so for an
      // interval: a further job of the same run follows its predecessor's end at once
      // ("Link1:  Proceeding to internal job step number 2.").
      const auto& end = follow->rows.lastEnd();
      const bool endIsLast = end && end->line == follow->scanner.lines() &&
                             follow->scanner.lineStart() == follow->scanner.bytes();
      if (endIsLast && endSeenBefore && read == 0) {
        if (writer.rows() == 0) printMessage(noTableMessage(inv.input));
        writer.finish();
        out->commit();
        return end->normal ? kProduced : kErrorTermination;
      }
      endSeenBefore = endIsLast;
      if (g_interrupted) break;
      pause(interval);
      if (g_interrupted) break;
    }
    writer.finish();
    out->commit();
    return kInterrupted;
  } catch (const Error& e) {
    printMessage(e.what());
    return kFailed;
  }
}

}  // namespace kestrova::cli
