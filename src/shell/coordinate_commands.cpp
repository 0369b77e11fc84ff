#include "parse/numbers.h"
#include "parse/orientation.h"
#include "parse/text.h"
#include "shell/commands.h"
#include "shell/coordinate_table.h"

namespace kestrova {

void Rea1Click(App& app) {
  auto& s = app.state;
  if (!ChooseInputFile(app)) return;
  FillElementSymbols(s.ElementSymbols);

  // One pass counts the lines and finds the last complete table; a second reads just its rows.
  const LastTableScan scan = findLastStandardOrientation(s.FileName, app.progressFor(0, 2));
  s.LineCount = scan.lineCount;
  if (!scan.table) {
    app.dialogs.progressFinished();
    app.dialogs.message(std::string(kNoStandardOrientation));
    return;
  }
  const TableSpan table = *scan.table;

  s.EnergiesLoaded = false;
  s.AtomCount = table.rows();
  sizeAtomArrays(s);

  LineReader reader(s.FileName, table.firstOffset, table.first, app.progressFor(1, 2));
  StringGrid& g = app.StringGrid1;
  prepareCoordinateTable(app, s.AtomCount);
  for (int i = 1; i <= s.AtomCount; ++i) {
    SplitFields(reader.nextOrEmpty(), s.Split);
    const std::int64_t lineNo = table.first + i - 1;
    const OrientationRowTexts row = orientationRowTexts(s.Split);
    s.AtomicNumbers[i] = toInt32(row.atomicNumber, s.FileName, lineNo);
    s.AtomX[i] = toDouble(row.x, s.FileName, lineNo);
    s.AtomY[i] = toDouble(row.y, s.FileName, lineNo);
    s.AtomZ[i] = toDouble(row.z, s.FileName, lineNo);
    g.setCell(1, i, std::string(row.x));
    g.setCell(2, i, std::string(row.y));
    g.setCell(3, i, std::string(row.z));
    g.setCell(0, i, std::string(trimmed(row.atomicNumber)));
  }
  // The grid carries the atomic numbers until every row is read; then they become labels.
  for (int i = 1; i <= s.AtomCount; ++i)
    g.setCell(0, i, atomLabel(s.ElementSymbols, toInt32(g.cell(0, i)), i));
}

}  // namespace kestrova
