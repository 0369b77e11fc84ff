#include "shell/coordinate_table.h"

#include <algorithm>
#include <limits>

#include "parse/errors.h"
#include "parse/numbers.h"

namespace kestrova {

namespace {

// Entries the atom arrays get at once; beyond this they grow as atoms are stored.
constexpr std::int64_t kEagerAtoms = 1 << 16;

void resizeAtomArrays(WorkingState& s, std::size_t n) {
  s.AtomLabels.resize(n);
  s.AtomicNumbers.resize(n);
  s.AtomX.resize(n);
  s.AtomY.resize(n);
  s.AtomZ.resize(n);
}

}  // namespace

void sizeAtomArrays(WorkingState& s) {
  // Ten spare entries beyond the last atom, as the arrays have always had.
  const std::int64_t wanted = std::min(s.AtomCount, kEagerAtoms) + 10;
  resizeAtomArrays(s, static_cast<std::size_t>(std::max<std::int64_t>(wanted, 10)));
}

void ensureAtomSlot(WorkingState& s, std::int64_t i) {
  if (static_cast<std::size_t>(i) < s.AtomX.size()) return;
  const std::int64_t grown =
      std::min(std::max(i + 1, 2 * static_cast<std::int64_t>(s.AtomX.size())), s.AtomCount + 10);
  resizeAtomArrays(s, static_cast<std::size_t>(std::max(grown, i + 1)));
}

void writeCoordinateHeaders(StringGrid& g) {
  g.setCell(0, 0, "Label");
  g.setCell(1, 0, "X (A)");
  g.setCell(2, 0, "Y (A)");
  g.setCell(3, 0, "Z (A)");
  g.kind = TableKind::Coordinates;
}

void prepareCoordinateTable(App& app, std::int64_t atoms) {
  if (atoms + 1 > std::numeric_limits<int>::max())
    throw Error(app.state.FileName + " has " + formatInt(atoms) +
                " atom lines: more than a table can show.");
  StringGrid& g = app.StringGrid1;
  ClearStringGrid1Click(app);
  g.setRowCount(static_cast<int>(atoms + 1));
  writeCoordinateHeaders(g);
}

}  // namespace kestrova
