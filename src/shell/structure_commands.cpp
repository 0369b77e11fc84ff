#include <string>

#include "parse/cartesian_table.h"
#include "parse/csf.h"
#include "parse/numbers.h"
#include "parse/pdb.h"
#include "parse/text.h"
#include "shell/commands.h"
#include "shell/coordinate_table.h"

namespace kestrova {

namespace {

// The second pass of every structure reader: the atom lines of the block into the atom arrays and
// the coordinate table. A line that lacks a word or holds a coordinate that is no number ends the
// command; the rows before it stay, and so do AtomCount and the table's size.
void readAtomBlock(App& app, const AtomBlock& block) {
  auto& s = app.state;
  s.AtomCount = block.rows();
  sizeAtomArrays(s);
  LineReader reader(s.FileName, block.firstOffset, block.first, app.progressFor(1, 2));
  prepareCoordinateTable(app, s.AtomCount);
  StringGrid& g = app.StringGrid1;
  Words words;
  for (int i = 1; i <= s.AtomCount; ++i) {
    const std::int64_t lineNo = block.first + i - 1;
    words.split(reader.nextOrEmpty());
    const AtomTexts t = atomTexts(words, block.columns, s.FileName, lineNo);
    ensureAtomSlot(s, i);
    s.AtomLabels[i] = trimmed(t.label);
    s.AtomX[i] = toDouble(t.x, s.FileName, lineNo);
    s.AtomY[i] = toDouble(t.y, s.FileName, lineNo);
    s.AtomZ[i] = toDouble(t.z, s.FileName, lineNo);
    g.setCell(0, i, s.AtomLabels[i]);
    g.setCell(1, i, formatGeneral(s.AtomX[i]));
    g.setCell(2, i, formatGeneral(s.AtomY[i]));
    g.setCell(3, i, formatGeneral(s.AtomZ[i]));
  }
  s.EnergiesLoaded = false;
}

// The CSF and PDB readers: a cancelled choice, or a file without the atom block they look for,
// is refused with a message; the structure loaded before stays.
template <typename Scan>
void readStructureFile(App& app, Scan scanFile) {
  if (!ChooseInputFile(app)) {
    app.dialogs.message(std::string(kCannotBeProcessed));
    return;
  }
  const AtomBlockScan scan = scanFile(app.state.FileName, app.progressFor(0, 2));
  app.state.LineCount = scan.lineCount;
  if (!scan.block) {
    app.dialogs.progressFinished();
    app.dialogs.message(std::string(kCannotBeProcessed));
    return;
  }
  readAtomBlock(app, *scan.block);
}

void readPdb(App& app, AtomColumns columns) {
  readStructureFile(app, [columns](const std::string& path, ProgressFn progress) {
    return scanHetatmRun(path, columns, std::move(progress));
  });
}

}  // namespace

void ReadABCstandardcartesian1Click(App& app) {
  if (!ChooseInputFile(app)) return;
  // Every line is an atom line. LineCount is left alone: it still counts the log last read.
  const AtomBlockScan scan = scanCartesianTable(app.state.FileName, app.progressFor(0, 2));
  readAtomBlock(app, *scan.block);
}

void ReadCSFCache1Click(App& app) {
  readStructureFile(app, scanCsfAtomTable);
}

void ReadPDBSpartan1Click(App& app) {
  readPdb(app, kSpartanPdbColumns);
}

void ReadCartesianCoordinatesfromENTPDBMercury131Click(App& app) {
  readPdb(app, kMercuryPdbColumns);
}

}  // namespace kestrova
