#include "output/abc_writer.h"
#include "output/atomic_file.h"
#include "output/energy_writer.h"
#include "parse/errors.h"
#include "parse/numbers.h"
#include "parse/text.h"
#include "shell/commands.h"

namespace kestrova {

void SaveABCwithLabels1Click(App& app) {
  auto& s = app.state;
  const StringGrid& g = app.StringGrid1;
  if (!(s.AtomCount > 0 || s.EnergyCount > 0)) return;
  if (g.cell(2, 1).empty()) return;
  // Only a coordinate table is written; an energy table in the grid ends the command silently.
  if (g.kind != TableKind::Coordinates) return;

  const auto target = app.dialogs.chooseSaveFile({}, dropLastChars(s.FileName, 4) + ".abc");
  if (!target) return;
  RememberFolderOfFileName(app);

  // The rows written never run past the table: a Z-matrix command may have changed AtomCount.
  const std::int64_t rows = std::min<std::int64_t>(s.AtomCount, g.rowCount() - 1);
  std::string out;
  try {
    for (int i = 1; i <= rows; ++i) {
      double xyz[3];
      for (int c = 1; c <= 3; ++c) xyz[c - 1] = toDouble(g.cell(c, i), {}, i);
      appendAbcLine(out, g.cell(0, i), xyz[0], xyz[1], xyz[2]);
    }
  } catch (const ConversionError& e) {
    // The bad text is in the grid, not in a file: the box also names the file left as it was.
    throw Error(std::string(e.what()) + " Nothing was written to " + *target + ".");
  }
  saveBytes(app, *target, out);
}

void SavePotentialEnergySurfaceDuringtheOptimization1Click(App& app) {
  auto& s = app.state;
  const StringGrid& g = app.StringGrid1;
  if (s.AtomCount <= 0 && s.EnergyCount <= 0) return;
  // Both energy tables are taken, told apart from a coordinate table by what the grid holds.
  if (g.kind != TableKind::OptimisationEnergies && g.kind != TableKind::ScanEnergies) return;

  const auto target = app.dialogs.chooseSaveFile({}, dropLastChars(s.FileName, 4) + ".energy");
  if (!target) return;
  RememberFolderOfFileName(app);

  const std::int64_t rows = std::min<std::int64_t>(s.EnergyCount, g.rowCount() - 1);
  // Written a line at a time: a table of many cycles is not held a second time as one text.
  const std::unique_ptr<Output> file = app.openOutput(*target);
  std::string line;
  for (int r = 1; r <= rows; ++r) {
    line.clear();
    appendEnergyLine(line, g.cell(0, r), g.cell(1, r), g.cell(2, r), g.cell(3, r));
    file->write(line);
  }
  file->commit();
}

}  // namespace kestrova
