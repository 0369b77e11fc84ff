#include "shell/coordinate_table.h"

namespace kestrova {

void sizeAtomArrays(WorkingState& s) {
  const auto n = static_cast<std::size_t>(s.AtomCount + 10);
  s.AtomLabels.resize(n);
  s.AtomicNumbers.resize(n);
  s.AtomX.resize(n);
  s.AtomY.resize(n);
  s.AtomZ.resize(n);
}

void prepareCoordinateTable(App& app, std::int64_t atoms) {
  StringGrid& g = app.StringGrid1;
  ClearStringGrid1Click(app);
  g.setRowCount(static_cast<int>(atoms + 1));
  g.setCell(0, 0, "Label");
  g.setCell(1, 0, "X (A)");
  g.setCell(2, 0, "Y (A)");
  g.setCell(3, 0, "Z (A)");
  g.kind = TableKind::Coordinates;
}

}  // namespace kestrova
