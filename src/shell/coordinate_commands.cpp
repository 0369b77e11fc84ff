#include "parse/numbers.h"
#include "parse/orientation.h"
#include "parse/text.h"
#include "shell/commands.h"
#include "shell/orientation_rows.h"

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
  for (int i = 1; i <= s.AtomCount; ++i)
    takeOrientationRow(s, g, i, reader.nextOrEmpty(), table.first + i - 1);
  // The grid carries the atomic numbers until every row is read; then they become labels.
  labelOrientationRows(s, g);
}

}  // namespace kestrova
