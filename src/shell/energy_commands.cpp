#include <algorithm>
#include <limits>

#include "output/atomic_file.h"
#include "output/cycle_abc_writer.h"
#include "parse/forward_scan.h"
#include "parse/numbers.h"
#include "parse/optimisation_energies.h"
#include "parse/orientation.h"
#include "parse/text.h"
#include "shell/chosen_cycle.h"
#include "shell/commands.h"
#include "shell/orientation_rows.h"
#include "shell/window_placement.h"

namespace kestrova {

namespace {

void fitMainWindowOnce(App& app) {
  auto& s = app.state;
  if (s.MainHeightFitted) return;
  if (app.geometry)
    app.geometry->setMainWindowHeight(fittedWindowHeight(app.geometry->monitorHeight()));
  s.MainHeightFitted = true;
}

void fillEnergyTable(App& app) {
  const auto& s = app.state;
  StringGrid& g = app.StringGrid1;
  ClearStringGrid1Click(app);
  const int energyRows = static_cast<int>(s.EnergyCount);
  g.setRowCount(static_cast<int>(std::max(s.EnergyCount, s.OrientationCount)) + 1);
  g.reserveRows(g.rowCount());
  g.setCell(0, 0, "Cycle");
  g.setCell(1, 0, "E (Hartree)");
  g.setCell(2, 0, "SCF Done Position");
  g.setCell(3, 0, "STD Orienttn Position");
  g.setCell(4, 0, "deltaE, kcal/mol");
  g.kind = TableKind::OptimisationEnergies;
  for (int i = 1; i <= energyRows; ++i) {
    g.setCell(0, i, formatInt(i));
    g.setCell(1, i, formatGeneral(s.CycleEnergies[i]));
    g.setCell(2, i, formatInt(s.ScfDoneLines[i]));
    g.setCell(3, i, formatInt(i <= s.OrientationCount ? s.OrientationLines[i] : 0));
  }
  // Geometries printed after the last energy still get a row, for the geometry of their cycle.
  for (int r = energyRows + 1; r <= s.OrientationCount; ++r) {
    g.setCell(0, r, formatInt(r));
    g.setCell(3, r, formatInt(s.OrientationLines[r]));
  }
  if (energyRows < 2) return;
  // The change from the cycle before, from the energies as the table shows them.
  g.setCell(4, 1, "---");
  double before = toDouble(g.cell(1, 1), {}, 1);
  for (int i = 2; i <= energyRows; ++i) {
    const double now = toDouble(g.cell(1, i), {}, i);
    g.setCell(4, i, formatEnergyChangeKcal(before, now));
    before = now;
  }
}

// True when heading L is where the pick-up found it: the log is as it was then (same file, size
// and time of last change) and still holds the heading at that offset. Otherwise the heading's
// line is reached by counting line ends up to it.
bool headingStillAt(const std::string& file, const RecordedHeading& recorded, std::int64_t L) {
  if (!recorded.stamp || recorded.stamp != fileStamp(file)) return false;
  LineReader reader(file, recorded.offset, L);
  return isStandardOrientationHeading(reader.nextOrEmpty());
}

// Finds the atom rows of the "Standard orientation:" table whose heading is line L of FileName.
// Empty when the log has no such complete table there.
std::optional<TableSpan> findTableAt(App& app, std::int64_t L,
                                     const std::optional<RecordedHeading>& recorded) {
  const auto& s = app.state;
  if (L < 1 || L > s.LineCount) return std::nullopt;
  const auto heading = recorded && headingStillAt(s.FileName, *recorded, L)
                           ? std::optional(recorded->offset)
                           : findLineStart(s.FileName, L, app.progressFor(0, 1));
  if (!heading) return std::nullopt;
  return closedTableAt(s.FileName, FoundLine{L, *heading, {}, 0}, kOrientationFirstRow,
                       std::numeric_limits<std::uint64_t>::max());
}

// The file of the chosen cycle's geometry, or nothing after the message that it has none. Fills
// the atom arrays and the plot window's table on the way.
std::optional<std::string> chosenCycleFile(App& app) {
  const auto& s = app.state;
  const StringGrid& main = app.StringGrid1;
  const int N = app.Form3.SpinEdit1;
  // The line numbers of the energy table only: any other table's column 3 holds no log lines.
  if (main.kind != TableKind::OptimisationEnergies)
    throw Error(std::string(kNoEnergyTableForCycle));
  const std::int64_t L = N >= 1 && N < main.rowCount() ? toInt32(main.cell(3, N), {}, N) : 0;
  std::optional<RecordedHeading> recorded;
  if (L != 0 && N <= s.OrientationCount && s.OrientationLines[N] == L &&
      static_cast<std::size_t>(N) < s.OrientationOffsets.size())
    recorded = RecordedHeading{s.OrientationOffsets[N], s.OrientationStamp};
  return cycleFileAt(app, L, recorded);
}

}  // namespace

std::string chosenCycleFileName(const App& app) {
  return dropLastChars(app.state.FileName, 4) + "_opt_" + formatInt(app.Form3.SpinEdit1) + ".abc";
}

std::optional<std::string> cycleFileAt(App& app, std::int64_t L,
                                       const std::optional<RecordedHeading>& recorded) {
  auto& s = app.state;
  const auto table = L == 0 ? std::nullopt : findTableAt(app, L, recorded);
  if (!table) {
    app.dialogs.progressFinished();
    app.dialogs.message(std::string(kNoOrientationForCycle));
    return std::nullopt;
  }

  FillElementSymbols(s.ElementSymbols);
  s.AtomCount = table->rows();
  sizeAtomArrays(s);
  StringGrid& g = app.Form3.StringGrid1;
  g.setRowCount(static_cast<int>(s.AtomCount + 1));
  writeCoordinateHeaders(g);
  // The table's rows are read again from where the search found them.
  LineReader reader(s.FileName, table->firstOffset, table->first);
  for (int i = 1; i <= s.AtomCount; ++i)
    takeOrientationRow(s, g, i, reader.nextOrEmpty(), table->first + i - 1);
  labelOrientationRows(s, g);

  std::string out;
  for (int i = 1; i <= s.AtomCount; ++i)
    appendChosenCycleLine(out, g.cell(0, i), g.cell(1, i), g.cell(2, i), g.cell(3, i));
  return out;
}

void AnnounceNormalTerminations(App& app, std::int64_t count) {
  for (std::int64_t t = 1; t <= count; ++t)
    app.dialogs.message("Normal termination #" + formatInt(t) + " found!");
}

void ReadGaussianOptLogforPotentialSurface1Click(App& app) {
  auto& s = app.state;
  if (!ChooseInputFile(app)) return;
  s.OrientationStamp.reset();
  // Taken before the pass: a write to the log from now on changes it.
  const std::optional<FileStamp> stamp = fileStamp(s.FileName);
  OptimisationEnergyScan scan = scanOptimisationEnergies(s.FileName, app.progressFor(0, 1));
  app.dialogs.progressFinished();

  s.LineCount = scan.lineCount;
  s.TerminationLines.assign(1, static_cast<std::int64_t>(scan.terminationLines.size()));
  s.TerminationLines.insert(s.TerminationLines.end(), scan.terminationLines.begin(),
                            scan.terminationLines.end());
  AnnounceNormalTerminations(app, static_cast<std::int64_t>(scan.terminationLines.size()));

  // Arrays from index 1, with room for every "SCF Done:" line of the log plus 10.
  const auto room = static_cast<std::size_t>(scan.scfLineCount + 10);
  s.CycleEnergies.assign(room, 0.0);
  s.ScfDoneLines.assign(room, 0);
  s.OrientationLines.assign(std::max(room, scan.orientationLines.size() + 1), 0);
  s.EnergyCount = static_cast<std::int64_t>(scan.energies.size());
  std::copy(scan.energies.begin(), scan.energies.end(), s.CycleEnergies.begin() + 1);
  std::copy(scan.scfDoneLines.begin(), scan.scfDoneLines.end(), s.ScfDoneLines.begin() + 1);
  if (s.EnergyCount > 0) s.EnergiesLoaded = true;
  // After a bad energy the pass holds no orientation lines: the copy changes nothing then.
  std::copy(scan.orientationLines.begin(), scan.orientationLines.end(),
            s.OrientationLines.begin() + 1);
  const auto orientations = static_cast<std::int64_t>(scan.orientationLines.size());
  s.OrientationOffsets.assign(scan.orientationOffsets.size() + 1, 0);
  std::copy(scan.orientationOffsets.begin(), scan.orientationOffsets.end(),
            s.OrientationOffsets.begin() + 1);
  const std::optional<ConversionError> badEnergy = std::move(scan.badEnergy);
  scan = {};  // its lists are in the working state now: their memory goes before the table is built
  s.OrientationCount = 0;
  // A bad energy ends the command here: the table stays as it was.
  if (badEnergy) throw *badEnergy;

  s.OrientationCount = orientations;
  s.OrientationStamp = stamp;
  fitMainWindowOnce(app);
  fillEnergyTable(app);
}

bool PlotthePotentialEnergySurface1Click(App& app) {
  if (!app.state.EnergiesLoaded) {
    app.dialogs.message(std::string(kNoEnergiesForPlot));
    return false;
  }
  // The selector never leaves its range, also with one energy or none.
  auto& f = app.Form3;
  const std::int64_t count = app.state.EnergyCount;
  f.SpinEdit1Min = 1;
  f.SpinEdit1Max = static_cast<int>(std::clamp<std::int64_t>(count, 1, 1 << 30));
  f.SpinEdit1 = std::clamp(static_cast<int>(count / 2), f.SpinEdit1Min, f.SpinEdit1Max);
  return true;
}

void Button1Click(App& app) {
  const auto file = chosenCycleFile(app);
  if (file) writeFileAtomically(chosenCycleFileName(app), *file);
}

void SaveChosenCycleAs(App& app) {
  const auto file = chosenCycleFile(app);
  if (!file) return;
  const auto target = app.dialogs.chooseSaveFile({}, chosenCycleFileName(app));
  if (target) saveBytes(app, *target, *file);
}

}  // namespace kestrova
