/*
 * Moves "Standard orientation:" rows from log text into the atom arrays and a grid, then turns the
 * atomic numbers in the grid into labels.
 */
#include "shell/orientation_rows.h"

#include "parse/numbers.h"
#include "parse/orientation.h"
#include "parse/text.h"

namespace kestrova {

void takeOrientationRow(WorkingState& s, StringGrid& g, int i, std::string_view line,
                        std::int64_t lineNo) {
  SplitFields(line, s.Split);
  const OrientationRowTexts row = orientationRowTexts(s.Split);
  // Must precede the indexed writes below.
  ensureAtomSlot(s, i);
  s.AtomicNumbers[i] = toInt32(row.atomicNumber, s.FileName, lineNo);
  s.AtomX[i] = toDouble(row.x, s.FileName, lineNo);
  s.AtomY[i] = toDouble(row.y, s.FileName, lineNo);
  s.AtomZ[i] = toDouble(row.z, s.FileName, lineNo);
  // The cells change only after all four conversions, so one that throws leaves row i as it was.
  g.setCell(1, i, std::string(row.x));
  g.setCell(2, i, std::string(row.y));
  g.setCell(3, i, std::string(row.z));
  g.setCell(0, i, std::string(trimmed(row.atomicNumber)));
}

// Call once, after the last row: column 0 must still hold plain numbers.
void labelOrientationRows(WorkingState& s, StringGrid& g) {
  for (int i = 1; i <= s.AtomCount; ++i)
    g.setCell(0, i, atomLabel(s.ElementSymbols, toInt32(g.cell(0, i)), i));
}

}  // namespace kestrova
