#include "parse/errors.h"
#include "parse/forward_scan.h"
#include "parse/numbers.h"
#include "parse/orientation.h"
#include "parse/text.h"
#include "shell/commands.h"
#include "shell/orientation_rows.h"

namespace kestrova {

bool ReadFinalCoordinatesOfLog(App& app, LineCounting counting) {
  auto& s = app.state;
  FillElementSymbols(s.ElementSymbols);

  // The last complete table is found from the end of the log; the window also counts its lines.
  const LastTableScan scan = findLastStandardOrientation(s.FileName);
  LineTally tally;
  if (counting == LineCounting::WholeLog) {
    tally = tallyLines(s.FileName, app.progressFor(0, 2));
    s.LineCount = tally.lines;
  }
  if (!scan.table) {
    app.dialogs.progressFinished();
    app.dialogs.message(std::string(kNoStandardOrientation));
    return false;
  }
  TableSpan table = *scan.table;
  if (counting == LineCounting::WholeLog) numberLines(s.FileName, table, &tally);

  s.EnergiesLoaded = false;
  s.AtomCount = table.rows();
  sizeAtomArrays(s);

  LineReader reader(s.FileName, table.firstOffset, table.first, app.progressFor(1, 2));
  StringGrid& g = app.StringGrid1;
  prepareCoordinateTable(app, s.AtomCount);
  int i = 1;
  try {
    for (; i <= s.AtomCount; ++i)
      takeOrientationRow(s, g, i, reader.nextOrEmpty(), table.first + i - 1);
  } catch (const ConversionError& e) {
    if (table.numbered) throw;
    numberLines(s.FileName, table);  // the message names the row's line in the whole log
    throw e.atLine(table.first + i - 1);
  }
  // The grid carries the atomic numbers until every row is read; then they become labels.
  labelOrientationRows(s, g);
  return true;
}

void Rea1Click(App& app) {
  if (ChooseInputFile(app)) ReadFinalCoordinatesOfLog(app, LineCounting::WholeLog);
}

}  // namespace kestrova
