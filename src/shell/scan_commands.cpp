#include "parse/numbers.h"
#include "parse/scan_points.h"
#include "shell/commands.h"

namespace kestrova {

void EnergiesFromSCANClick(App& app) {
  auto& s = app.state;
  if (!ChooseInputFile(app)) return;

  // One pass finds the points; the messages, the energies and the table follow it in the order a
  // reader of the log would meet them.
  const ScanPointsScan scan = findScanPoints(s.FileName, app.progressFor(0, 1));
  s.LineCount = scan.lineCount;
  // Room for every point: each one but the last is closed by a step line.
  s.CycleEnergies.assign(static_cast<std::size_t>(scan.stepLineCount + 10), 0.0);
  s.EnergyCount = 0;

  app.dialogs.progressFinished();
  for (std::size_t i = 0; i < scan.malformedStepLines.size(); ++i)
    app.dialogs.message(std::string(kWrongStepLineFormat));
  if (scan.stoppedBy) throw *scan.stoppedBy;

  s.EnergiesLoaded = false;
  const auto points = static_cast<int>(scan.points.size());
  for (int m = 1; m <= points; ++m)
    s.CycleEnergies[static_cast<std::size_t>(m)] =
        scanPointHartree(scan.points[static_cast<std::size_t>(m - 1)], s.FileName);

  StringGrid& g = app.StringGrid1;
  ClearStringGrid1Click(app);
  g.setRowCount(points + 1);
  g.reserveRows(points + 1);
  g.setCell(0, 0, "Scan Point");
  g.setCell(1, 0, "E (Hartree)");
  for (int m = 1; m <= points; ++m) {
    g.setCell(0, m, formatInt(m));
    g.setCell(1, m, formatGeneral(s.CycleEnergies[static_cast<std::size_t>(m)]));
  }
  g.kind = TableKind::ScanEnergies;
  s.EnergyCount = points;
}

}  // namespace kestrova
