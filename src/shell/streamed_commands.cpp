#include "shell/streamed_commands.h"

#include <optional>
#include <utility>

#include "output/energy_writer.h"
#include "parse/numbers.h"
#include "parse/optimisation_energies.h"
#include "parse/scan_points.h"
#include "parse/text.h"
#include "shell/chosen_cycle.h"
#include "shell/commands.h"

namespace kestrova {

namespace {

// The pass of the energy pick-up over FileName, paired into cycles, then what the menu command
// shows after it: every termination announced, then a bad energy as the error.
void pickUpCycles(App& app, CycleSink& sink) {
  auto& s = app.state;
  CyclePairing pairing(sink);
  const OptimisationEnergySummary summary =
      readOptimisationEnergies(s.FileName, pairing, app.progressFor(0, 1));
  pairing.finish();
  app.dialogs.progressFinished();
  s.LineCount = summary.lineCount;
  AnnounceNormalTerminations(app, sink.terminations());
  if (summary.badEnergy) throw *summary.badEnergy;
}

// The output of an .energy file, proposed beside the log; none after Cancel.
std::unique_ptr<Output> energyOutput(App& app) {
  const auto target =
      app.dialogs.chooseSaveFile({}, dropLastChars(app.state.FileName, 4) + ".energy");
  if (!target) return nullptr;
  return app.openOutput(*target);
}

// The rows of the energy table: one per cycle that has an energy, its geometry's line or 0.
class EnergyRows : public CycleSink {
 public:
  explicit EnergyRows(Output* out) : m_out(out) {}
  void cycle(const OptimisationCycle& c) override {
    if (!c.energy) return;
    ++m_rows;
    m_line.clear();
    appendEnergyLine(m_line, formatInt(c.number), formatGeneral(c.energy->hartree),
                     formatInt(c.energy->line), formatInt(c.geometry ? c.geometry->line : 0));
    if (m_out != nullptr) m_out->write(m_line);
  }
  std::int64_t rows() const { return m_rows; }

 private:
  Output* m_out;
  std::int64_t m_rows = 0;
  std::string m_line;
};

// Cycle N's geometry heading (line 0 when the log has none).
class CycleGeometry : public CycleSink {
 public:
  explicit CycleGeometry(std::int64_t n) : m_n(n) {}
  void cycle(const OptimisationCycle& c) override {
    if (c.number == m_n && c.geometry) m_heading = *c.geometry;
  }
  const HeadingRecord& heading() const { return m_heading; }

 private:
  std::int64_t m_n;
  HeadingRecord m_heading;
};

}  // namespace

void WriteOptimisationEnergies(App& app) {
  if (!ChooseInputFile(app)) return;
  const std::unique_ptr<Output> out = energyOutput(app);
  EnergyRows rows(out.get());
  pickUpCycles(app, rows);
  // The save's gate: a fresh working state has no atoms, so without an energy nothing is saved.
  if (rows.rows() == 0 || !out) return;
  RememberFolderOfFileName(app);
  out->commit();
}

void WriteScanEnergies(App& app) {
  auto& s = app.state;
  if (!ChooseInputFile(app)) return;
  const std::unique_ptr<Output> out = energyOutput(app);
  std::int64_t points = 0;
  // The first point whose energy is not a number; reported, as the menu command does, after the
  // messages of the malformed step lines. No row is written after it.
  std::optional<ConversionError> badEnergy;
  std::string line;
  const ScanPointsSummary summary = readScanPoints(
      s.FileName,
      [&](const ScanPoint& p) {
        ++points;
        if (badEnergy) return;
        double hartree = 0.0;
        try {
          hartree = scanPointHartree(p, s.FileName);
        } catch (const ConversionError& e) {
          badEnergy = e;
          return;
        }
        line.clear();
        appendEnergyLine(line, formatInt(points), formatGeneral(hartree), {}, {});
        if (out) out->write(line);
      },
      app.progressFor(0, 1));
  s.LineCount = summary.lineCount;
  app.dialogs.progressFinished();
  for (std::size_t i = 0; i < summary.malformedStepLines.size(); ++i)
    app.dialogs.message(std::string(kWrongStepLineFormat));
  if (summary.stoppedBy) throw *summary.stoppedBy;
  if (badEnergy) throw *badEnergy;
  if (points == 0 || !out) return;  // the save's gate, as above
  RememberFolderOfFileName(app);
  out->commit();
}

void WriteChosenCycle(App& app) {
  auto& s = app.state;
  if (!ChooseInputFile(app)) return;
  // Taken before the pass: a write to the log from now on changes it.
  const std::optional<FileStamp> stamp = fileStamp(s.FileName);
  CycleGeometry cycle(app.Form3.SpinEdit1);
  pickUpCycles(app, cycle);

  const HeadingRecord heading = cycle.heading();
  const auto file = cycleFileAt(app, heading.line, RecordedHeading{heading.offset, stamp});
  if (!file) return;
  const auto target = app.dialogs.chooseSaveFile({}, chosenCycleFileName(app));
  if (target) saveBytes(app, *target, *file);
}

}  // namespace kestrova
