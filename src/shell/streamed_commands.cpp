#include "shell/streamed_commands.h"

#include <deque>
#include <optional>
#include <utility>

#include "output/atomic_file.h"
#include "output/energy_writer.h"
#include "output/scratch_file.h"
#include "parse/numbers.h"
#include "parse/optimisation_energies.h"
#include "parse/scan_points.h"
#include "parse/text.h"
#include "shell/chosen_cycle.h"
#include "shell/commands.h"

namespace kestrova {

namespace {

// A sink of the energy pick-up that counts the terminations it is handed.
class PickUpSink : public OptimisationEnergySink {
 public:
  void termination(std::int64_t) override { ++m_terminations; }
  std::int64_t terminations() const { return m_terminations; }

 private:
  std::int64_t m_terminations = 0;
};

// The pass of the energy pick-up over FileName, then what the menu command shows after it: every
// termination announced, then a bad energy as the error.
void pickUpEnergies(App& app, PickUpSink& sink) {
  auto& s = app.state;
  const OptimisationEnergySummary summary =
      readOptimisationEnergies(s.FileName, sink, app.progressFor(0, 1));
  app.dialogs.progressFinished();
  s.LineCount = summary.lineCount;
  AnnounceNormalTerminations(app, sink.terminations());
  if (summary.badEnergy) throw *summary.badEnergy;
}

// The save step of the .energy file: proposed beside the log, rows copied from the scratch file.
void saveEnergyRows(App& app, ScratchFile& rows) {
  const auto target =
      app.dialogs.chooseSaveFile({}, dropLastChars(app.state.FileName, 4) + ".energy");
  if (!target) return;
  RememberFolderOfFileName(app);
  AtomicFile file(*target);
  rows.copyTo(file);
  file.commit();
}

// The rows of the energy table, written as they become complete: cycle N's row needs the N-th
// heading after the first energy, which the log prints after that energy. Energies still waiting
// for their heading are held, and headings that come before their energy; in a log one of the two
// lists holds a cycle or two at most.
class EnergyRows : public PickUpSink {
 public:
  explicit EnergyRows(ScratchFile& out) : m_out(out) {}

  void energy(double hartree, std::int64_t line) override {
    ++m_energies;
    if (m_headings.empty()) {
      m_waiting.emplace_back(hartree, line);
      return;
    }
    write(m_energies, hartree, line, m_headings.front());
    m_headings.pop_front();
  }
  void orientation(std::int64_t line, std::uint64_t) override {
    if (m_energies == 0) return;  // a geometry before the first energy has no row
    if (m_waiting.empty()) {
      m_headings.push_back(line);
      return;
    }
    const auto [hartree, scfLine] = m_waiting.front();
    m_waiting.pop_front();
    write(m_energies - static_cast<std::int64_t>(m_waiting.size()), hartree, scfLine, line);
  }
  // The rows whose heading never came show 0 for it.
  void finish() {
    const std::int64_t first = m_energies - static_cast<std::int64_t>(m_waiting.size()) + 1;
    for (std::size_t i = 0; i < m_waiting.size(); ++i)
      write(first + static_cast<std::int64_t>(i), m_waiting[i].first, m_waiting[i].second, 0);
    m_waiting.clear();
  }

  std::int64_t energies() const { return m_energies; }

 private:
  void write(std::int64_t row, double hartree, std::int64_t scfLine, std::int64_t heading) {
    m_line.clear();
    appendEnergyLine(m_line, formatInt(row), formatGeneral(hartree), formatInt(scfLine),
                     formatInt(heading));
    m_out.write(m_line);
  }

  ScratchFile& m_out;
  std::int64_t m_energies = 0;
  std::deque<std::pair<double, std::int64_t>> m_waiting;
  std::deque<std::int64_t> m_headings;
  std::string m_line;
};

// What the chosen cycle needs of the pick-up: the counts, and heading N among all headings of the
// first job and among those after the first energy (the table numbers its cycles from the first
// energy on, or all headings when no energy was taken).
class CycleHeading : public PickUpSink {
 public:
  explicit CycleHeading(std::int64_t n) : m_n(n) {}

  void energy(double, std::int64_t) override { ++m_energies; }
  void orientation(std::int64_t line, std::uint64_t offset) override {
    if (++m_all == m_n) m_nthOfAll = {line, offset};
    if (m_energies > 0 && ++m_afterFirstEnergy == m_n) m_nthAfterFirstEnergy = {line, offset};
  }
  // Heading N of the energy table (line 0 when it has none), with its offset.
  std::pair<std::int64_t, std::uint64_t> heading() const {
    return m_energies > 0 ? m_nthAfterFirstEnergy : m_nthOfAll;
  }

 private:
  std::int64_t m_n;
  std::int64_t m_energies = 0;
  std::int64_t m_all = 0;
  std::int64_t m_afterFirstEnergy = 0;
  std::pair<std::int64_t, std::uint64_t> m_nthOfAll{0, 0};
  std::pair<std::int64_t, std::uint64_t> m_nthAfterFirstEnergy{0, 0};
};

}  // namespace

void WriteOptimisationEnergies(App& app) {
  if (!ChooseInputFile(app)) return;
  ScratchFile rows;
  EnergyRows table(rows);
  pickUpEnergies(app, table);
  table.finish();
  // The save's gate: a fresh working state has no atoms, so without an energy nothing is saved.
  if (table.energies() == 0) return;
  saveEnergyRows(app, rows);
}

void WriteScanEnergies(App& app) {
  auto& s = app.state;
  if (!ChooseInputFile(app)) return;
  ScratchFile rows;
  std::int64_t points = 0;
  // The first point whose energy is not a number; reported, as the menu command does, after the
  // messages of the malformed step lines.
  std::optional<ConversionError> badEnergy;
  std::string line;
  const ScanPointsSummary summary = readScanPoints(
      s.FileName,
      [&](const ScanPoint& p) {
        ++points;
        double hartree = 0.0;
        if (p.lastStepLine > 0 && p.scfLine > 0 && !badEnergy) {
          try {
            hartree = toDouble(p.energyText, s.FileName, p.scfLine);
          } catch (const ConversionError& e) {
            badEnergy = e;
          }
        }
        line.clear();
        appendEnergyLine(line, formatInt(points), formatGeneral(hartree), {}, {});
        rows.write(line);
      },
      app.progressFor(0, 1));
  s.LineCount = summary.lineCount;
  app.dialogs.progressFinished();
  for (std::size_t i = 0; i < summary.malformedStepLines.size(); ++i)
    app.dialogs.message(std::string(kWrongStepLineFormat));
  if (summary.stoppedBy) throw *summary.stoppedBy;
  if (badEnergy) throw *badEnergy;
  if (points == 0) return;  // the save's gate, as above
  saveEnergyRows(app, rows);
}

void WriteChosenCycle(App& app) {
  auto& s = app.state;
  if (!ChooseInputFile(app)) return;
  // Taken before the pass: a write to the log from now on changes it.
  const std::optional<FileStamp> stamp = fileStamp(s.FileName);
  CycleHeading cycle(app.Form3.SpinEdit1);
  pickUpEnergies(app, cycle);

  const auto [L, offset] = cycle.heading();
  const auto file = cycleFileAt(app, L, RecordedHeading{offset, stamp});
  if (!file) return;
  const auto target = app.dialogs.chooseSaveFile({}, chosenCycleFileName(app));
  if (target) writeFileAtomically(*target, *file);
}

}  // namespace kestrova
