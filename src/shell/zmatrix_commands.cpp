#include <limits>

#include "output/atomic_file.h"
#include "output/zmatrix_writer.h"
#include "parse/forward_scan.h"
#include "parse/gjf_zmatrix.h"
#include "parse/log_zmatrix.h"
#include "parse/text.h"
#include "shell/commands.h"

namespace kestrova {

namespace {

using RowCellsFn = ZmatrixRowCells (*)(const FieldSplit&);

// The rows of a table or block into StringGrid2, which then holds exactly those rows. A row past
// the end of the file reads as an empty line.
void fillZmatrixGrid(App& app, const TableSpan& rows, std::int64_t lineCount, RowCellsFn cellsOf,
                     ProgressFn progress) {
  auto& s = app.state;
  s.AtomCount = rows.rows();
  ResetZmatrixGrid(app, s.AtomCount);
  std::optional<LineReader> reader;
  if (rows.first <= lineCount)
    reader.emplace(s.FileName, rows.firstOffset, rows.first, std::move(progress));
  StringGrid& g = app.StringGrid2;
  for (int r = 1; r <= s.AtomCount; ++r) {
    SplitFields(reader ? reader->nextOrEmpty() : std::string_view(), s.Split);
    const ZmatrixRowCells cells = cellsOf(s.Split);
    for (int c = 0; c < kZmatrixColumns; ++c)
      if (!cells[static_cast<std::size_t>(c)].empty())
        g.setCell(c, r, std::string(cells[static_cast<std::size_t>(c)]));
  }
}

// The second half of both readers: the rows found into the grid, or the messages when there are
// none (the closing-line message first).
bool takeRows(App& app, std::int64_t lineCount, const std::optional<TableSpan>& rows,
              RowCellsFn cellsOf, bool closingMissing) {
  if (!rows) {
    app.dialogs.progressFinished();
    if (closingMissing) app.dialogs.message(std::string(kZmatrixClosingMissing));
    app.dialogs.message(std::string(kNoZmatrix));
    return false;
  }
  fillZmatrixGrid(app, *rows, lineCount, cellsOf, app.progressFor(1, 2));
  return true;
}

}  // namespace

void ResetZmatrixGrid(App& app, std::int64_t rows) {
  StringGrid& g = app.StringGrid2;
  g.setColumnCount(kZmatrixColumns);
  g.setRowCount(static_cast<int>(rows + 1));
  g.clear();
  g.setCell(2, 0, "Elem");
  g.setCell(3, 0, "BndTo");
  g.setCell(4, 0, "Bnd(A)");
  g.setCell(6, 0, "AngTo");
  g.setCell(7, 0, "Ang(deg)");
  g.setCell(9, 0, "TrsTo");
  g.setCell(10, 0, "Tors(deg)");
}

void SaveZmatrixInput(App& app, std::string_view suffix) {
  auto& s = app.state;
  app.dialogs.progressFinished();  // the reading is over before the save dialog shows
  const auto target =
      app.dialogs.chooseSaveFile(s.StartDir, dropLastChars(s.FileName, 4).append(suffix));
  if (!target) return;
  s.FileName = *target;
  RememberFolderOfFileName(app);
  const StringGrid& g = app.StringGrid2;
  saveBytes(app, s.FileName, zmatrixInputText(g.rowCount() - 1, [&g](int column, int row) {
              return std::string_view(g.cell(column, row));
            }));
  app.ZmatrixVisible = true;
}

bool ReadFinalZmatrixOfLog(App& app, LineCounting counting) {
  auto& s = app.state;
  // The last complete table is found from the end of the log; the window also counts its lines.
  const ZmatrixScan scan = findLastZmatrixTable(s.FileName);
  if (counting == LineCounting::WholeLog)
    s.LineCount = countLines(s.FileName, app.progressFor(0, 2));
  // Every row of a table that closes is a line of the log.
  return takeRows(app, std::numeric_limits<std::int64_t>::max(), scan.table, logZmatrixRowCells,
                  scan.closingMissing);
}

bool ReadGjfZmatrix(App& app) {
  const GjfScan scan = findGjfZmatrixBlock(app.state.FileName, app.progressFor(0, 2));
  app.state.LineCount = scan.lineCount;
  return takeRows(app, scan.lineCount, scan.block, gjfZmatrixRowCells, false);
}

void ExtracttheFinalZmatrixCoordinatesfromaGaussianLogoutfile1Click(App& app) {
  // The save step follows a cancel and a "not found" message too: it then writes the grid as it
  // was.
  if (ChooseInputFile(app)) ReadFinalZmatrixOfLog(app, LineCounting::WholeLog);
  SaveZmatrixInput(app, ".com");
}

void ConvertingZMatrixCoordinatesfromGausviewforfurtheroptimization1Click(App& app) {
  if (ChooseInputFile(app)) ReadGjfZmatrix(app);
  SaveZmatrixInput(app, "_zmat.com");
}

}  // namespace kestrova
