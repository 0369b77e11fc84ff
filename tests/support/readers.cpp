#include "support/readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "parse/forward_scan.h"
#include "parse/gaussian_lines.h"
#include "parse/text.h"
#include "shell/commands.h"
#include "support/chosen_cycle.h"
#include "support/test_files.h"

namespace kestrova::test {

namespace {

// Byte offsets of one table under a heading ("Standard orientation:", "Z-MATRIX (ANGSTROMS AND
// DEGREES)"), found on the bytes alone: the heading line, the lines after it down to the first atom
// row, and the closing rule, the first later line that begins with " -----". closeStart is 0 for
// a table the file ends inside.
struct HeadedTable {
  std::size_t headingStart = 0;
  std::vector<std::size_t> nextLineStarts;
  std::size_t closeStart = 0;
  std::size_t closeEnd = 0;
  int rows = 0;
};

struct Line {
  std::size_t start, end;  // end: one past the LF, or the file's end
  std::string_view text;   // without LF and the CR before it
};

std::vector<Line> linesOf(std::string_view bytes) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t lf = bytes.find('\n', at);
    const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
    std::string_view text = bytes.substr(at, (lf == std::string_view::npos ? end : lf) - at);
    if (lf != std::string_view::npos && !text.empty() && text.back() == '\r') text.remove_suffix(1);
    lines.push_back({at, end, text});
    at = end;
  }
  return lines;
}

// firstRow: how many lines after the heading the first atom row is (always a row, even when it is
// a rule).
std::vector<HeadedTable> headedTables(std::string_view bytes, std::string_view heading,
                                      std::size_t firstRow) {
  const std::vector<Line> lines = linesOf(bytes);
  std::vector<HeadedTable> tables;
  std::size_t i = 0;
  while (i < lines.size()) {
    if (trimmed(lines[i].text) != heading) {
      ++i;
      continue;
    }
    HeadedTable t;
    t.headingStart = lines[i].start;
    for (std::size_t k = i + 1; k <= i + firstRow + 1 && k < lines.size(); ++k)
      t.nextLineStarts.push_back(lines[k].start);
    std::size_t k = i + firstRow + 1;
    while (k < lines.size() && lines[k].text.substr(0, 6) != " -----") ++k;
    if (k >= lines.size()) {
      tables.push_back(t);
      break;
    }
    t.closeStart = lines[k].start;
    t.closeEnd = lines[k].end;
    t.rows = static_cast<int>(k - (i + firstRow));
    tables.push_back(t);
    i = k + 1;
  }
  return tables;
}

std::vector<HeadedTable> orientationTables(std::string_view bytes) {
  return headedTables(bytes, "Standard orientation:", 5);
}

std::vector<HeadedTable> zmatrixTables(std::string_view bytes) {
  return headedTables(bytes, "Z-MATRIX (ANGSTROMS AND DEGREES)", 3);
}

std::vector<std::size_t> headedTableBoundaries(const std::vector<HeadedTable>& tables) {
  std::vector<std::size_t> cuts;
  for (const HeadedTable& t : tables) {
    cuts.push_back(t.headingStart);
    cuts.push_back(t.headingStart + 10);  // inside the heading
    cuts.insert(cuts.end(), t.nextLineStarts.begin(), t.nextLineStarts.end());
    if (t.closeStart == 0) continue;
    // Five bytes of the rule do not close the table; six do, with or without a line end.
    cuts.push_back(t.closeStart);
    cuts.push_back(t.closeStart + 5);
    cuts.push_back(t.closeStart + 6);
    cuts.push_back(t.closeEnd);
  }
  return cuts;
}

std::vector<std::size_t> orientationBoundaries(std::string_view bytes) {
  return headedTableBoundaries(orientationTables(bytes));
}

// The rows of the last table whose closing rule the prefix holds the first six bytes of; 0 when
// there is none.
int lastClosedTableRows(const std::vector<HeadedTable>& tables, std::string_view prefix) {
  int rows = 0;
  for (const HeadedTable& t : tables)
    if (t.closeStart != 0 && t.closeStart + 6 <= prefix.size()) rows = t.rows;
  return rows;
}

// A table counts only when the prefix holds the first six bytes of its closing rule.
void checkFinalCoordinates(std::string_view prefix, const App& app,
                           const std::vector<std::string>& shown) {
  const int rows = lastClosedTableRows(orientationTables(prefix), prefix);
  if (rows == 0) {
    EXPECT_EQ(shown, std::vector<std::string>{"message: " + std::string(kNoStandardOrientation)});
  } else if (shown.empty()) {
    EXPECT_EQ(app.state.AtomCount, rows);
    EXPECT_EQ(app.StringGrid1.rowCount(), rows + 1);
  } else {
    // A row that is not a number: the command ends with its error box.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back().rfind("error: Cannot read", 0), 0u) << shown.back();
  }
}

// Cuts around every line that `isMark` picks: at its start, inside it, just before and after its
// line end, and in the line after it.
std::vector<std::size_t> lineBoundaries(std::string_view bytes, bool (*isMark)(std::string_view)) {
  std::vector<std::size_t> cuts;
  for (const Line& l : linesOf(bytes)) {
    if (!isMark(l.text)) continue;
    cuts.insert(cuts.end(),
                {l.start, l.start + l.text.size() / 2, l.start + l.text.size(), l.end, l.end + 1});
  }
  return cuts;
}

int countLinesWhere(std::string_view bytes, bool (*pick)(std::string_view)) {
  const std::vector<Line> lines = linesOf(bytes);
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return pick(l.text); }));
}

// The error box of a line the reader cannot read: a number that is none, or a word missing. It
// names the line (the file is checked for every error box).
bool isLineError(const std::string& shown) {
  return (shown.rfind("error: Cannot read", 0) == 0 || shown.rfind("error: Cannot find", 0) == 0) &&
         shown.find(", line ") != std::string::npos;
}

bool isEnergyMark(std::string_view line) {
  return isScfDoneLine(line) || isNormalTerminationLine(line) ||
         trimmed(line) == "Standard orientation:";
}

std::vector<std::size_t> energyBoundaries(std::string_view bytes) {
  std::vector<std::size_t> cuts = lineBoundaries(bytes, isEnergyMark);
  const std::vector<std::size_t> tables = orientationBoundaries(bytes);
  cuts.insert(cuts.end(), tables.begin(), tables.end());
  return cuts;
}

// Every "Normal termination" line of the prefix is announced, in order; no more energies are taken
// than the prefix has "SCF Done:" lines; a saved cycle either has its table or says it has none.
void checkEnergies(std::string_view prefix, const App& app, const std::vector<std::string>& shown) {
  const int terminations = countLinesWhere(prefix, isNormalTerminationLine);
  ASSERT_GE(shown.size(), static_cast<std::size_t>(terminations));
  for (int t = 1; t <= terminations; ++t)
    EXPECT_EQ(shown[static_cast<std::size_t>(t - 1)],
              "message: Normal termination #" + std::to_string(t) + " found!");
  for (std::size_t k = static_cast<std::size_t>(terminations); k < shown.size(); ++k)
    EXPECT_TRUE(shown[k] == "message: " + std::string(kNoOrientationForCycle) ||
                (k + 1 == shown.size() && isLineError(shown[k])))
        << shown[k];
  EXPECT_LE(app.state.EnergyCount, countLinesWhere(prefix, isScfDoneLine));
}

bool isScanMark(std::string_view line) {
  return isStepLine(line) || isScfDoneLine(line) || isNormalTerminationLine(line);
}

// Only malformed step lines are announced; without any step line there is no point; the table
// holds one row for each point.
void checkScanPoints(std::string_view prefix, const App& app,
                     const std::vector<std::string>& shown) {
  const bool stopped = !shown.empty() && isLineError(shown.back());
  for (std::size_t k = 0; k + (stopped ? 1 : 0) < shown.size(); ++k)
    EXPECT_EQ(shown[k], "message: " + std::string(kWrongStepLineFormat));
  if (countLinesWhere(prefix, isStepLine) == 0) {
    EXPECT_EQ(app.state.EnergyCount, 0);
  }
  if (!stopped) {
    EXPECT_EQ(app.StringGrid1.rowCount(), app.state.EnergyCount + 1);
  }
}

std::vector<std::size_t> zmatrixBoundaries(std::string_view bytes) {
  return headedTableBoundaries(zmatrixTables(bytes));
}

// The last table closed within the prefix fills StringGrid2; without one the log has no Z-matrix.
void checkLogZmatrix(std::string_view prefix, const App& app,
                     const std::vector<std::string>& shown) {
  const int rows = lastClosedTableRows(zmatrixTables(prefix), prefix);
  if (rows == 0) {
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "message: " + std::string(kNoZmatrix));
    return;
  }
  EXPECT_TRUE(shown.empty()) << shown.front();
  EXPECT_EQ(app.state.AtomCount, rows);
  EXPECT_EQ(app.StringGrid2.rowCount(), rows + 1);
}

bool isBlank(std::string_view line) {
  return trimmed(line).empty();
}

std::vector<std::size_t> gjfBoundaries(std::string_view bytes) {
  return lineBoundaries(bytes, isBlank);
}

// A molecule block begins after two blank lines (after the route and after the title): a prefix
// with fewer has none. A prefix that ends after the second has one row, past its end, read as an
// empty line. A block found fills StringGrid2 with its rows.
void checkGjfZmatrix(std::string_view prefix, const App& app,
                     const std::vector<std::string>& shown) {
  if (countLinesWhere(prefix, isBlank) < 2) {
    EXPECT_EQ(shown, std::vector<std::string>{"message: " + std::string(kNoZmatrix)});
  } else if (shown.empty()) {
    EXPECT_EQ(app.StringGrid2.rowCount(), app.state.AtomCount + 1);
  }
}

bool isAnyLine(std::string_view) {
  return true;
}

// Every line of a plain table is an atom: all of them are read, or an error names the one that is
// not an atom line.
void checkCartesianTable(std::string_view prefix, const App& app,
                         const std::vector<std::string>& shown) {
  if (!shown.empty()) {
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(isLineError(shown.back())) << shown.back();
    return;
  }
  const int lines = countLinesWhere(prefix, isAnyLine);
  EXPECT_EQ(app.state.AtomCount, lines);
  EXPECT_EQ(app.StringGrid1.rowCount(), lines + 1);
}

bool isCsfMark(std::string_view line) {
  return trimmedPrefixIs(line, 9, "ID dflag") || line.substr(0, 6) == "proper";
}

// A CSF file whose prefix holds no whole "property_flags:" line has no atom table; a table found is
// read whole or an error names its bad line.
void checkCsf(std::string_view prefix, const App& app, const std::vector<std::string>& shown) {
  const bool closed = countLinesWhere(prefix, [](std::string_view l) {
                        return l.substr(0, 15) == "property_flags:";
                      }) > 0;
  if (!closed) {
    EXPECT_EQ(shown, std::vector<std::string>{"message: " + std::string(kCannotBeProcessed)});
  } else if (shown.empty()) {
    EXPECT_EQ(app.StringGrid1.rowCount(), app.state.AtomCount + 1);
  } else {
    // A header the reader does not take (after a blank line, say) leaves the file without a table.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(isLineError(shown.back()) ||
                shown.back() == "message: " + std::string(kCannotBeProcessed))
        << shown.back();
  }
}

bool isHetatm(std::string_view line) {
  return trimmedPrefixIs(line, 6, "HETATM");
}

std::vector<std::size_t> hetatmBoundaries(std::string_view bytes) {
  return lineBoundaries(bytes, isHetatm);
}

// The first run of HETATM records in the prefix is read whole, or an error names its bad line.
void checkPdb(std::string_view prefix, const App& app, const std::vector<std::string>& shown) {
  int run = 0;
  for (const Line& l : linesOf(prefix)) {
    if (isHetatm(l.text))
      ++run;
    else if (run > 0)
      break;
  }
  if (run == 0) {
    EXPECT_EQ(shown, std::vector<std::string>{"message: " + std::string(kCannotBeProcessed)});
  } else if (shown.empty()) {
    EXPECT_EQ(app.state.AtomCount, run);
    EXPECT_EQ(app.StringGrid1.rowCount(), run + 1);
  } else {
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(isLineError(shown.back())) << shown.back();
  }
}

}  // namespace

const std::vector<Reader>& readers() {
  static const std::vector<Reader> list = {
      {"final coordinates",
       {Rea1Click, SaveABCwithLabels1Click},
       kNoStandardOrientation,
       {"gaussian-logs"},
       {".log"},
       "opt_two_tables.log",
       orientationBoundaries,
       checkFinalCoordinates},
      {"energy pick-up",
       {ReadGaussianOptLogforPotentialSurface1Click, SaveFirstMiddleAndLastCycle},
       "",
       {"gaussian-logs"},
       {".log"},
       "opt_two_tables.log",
       energyBoundaries,
       checkEnergies},
      {"scan points",
       {EnergiesFromSCANClick, SavePotentialEnergySurfaceDuringtheOptimization1Click},
       "",
       {"gaussian-logs"},
       {".log"},
       "scan_finished_then_freq.log",
       [](std::string_view bytes) { return lineBoundaries(bytes, isScanMark); },
       checkScanPoints},
      {"Z-matrix of a log",
       {ExtracttheFinalZmatrixCoordinatesfromaGaussianLogoutfile1Click},
       kNoZmatrix,
       {"gaussian-logs"},
       {".log"},
       "zmatrix_two_tables.log",
       zmatrixBoundaries,
       checkLogZmatrix},
      {"gjf Z-matrix",
       {ConvertingZMatrixCoordinatesfromGausviewforfurtheroptimization1Click},
       kNoZmatrix,
       {"gaussian-inputs"},
       {".gjf"},
       "water_zmatrix.gjf",
       gjfBoundaries,
       checkGjfZmatrix},
      {"plain Cartesian",
       {ReadABCstandardcartesian1Click, SaveABCwithLabels1Click},
       "",
       {},
       {".txt"},
       "cartesian_table.txt",
       [](std::string_view bytes) { return lineBoundaries(bytes, isAnyLine); },
       checkCartesianTable,
       true},
      {"CSF",
       {ReadCSFCache1Click, SaveABCwithLabels1Click},
       kCannotBeProcessed,
       {},
       {".csf"},
       "csf_two_tables.csf",
       [](std::string_view bytes) { return lineBoundaries(bytes, isCsfMark); },
       checkCsf},
      {"PDB Spartan",
       {ReadPDBSpartan1Click, SaveABCwithLabels1Click},
       kCannotBeProcessed,
       {"pdb"},
       {".pdb"},
       "pdb_run_from_line_one.pdb",
       hetatmBoundaries,
       checkPdb},
      {"PDB Mercury",
       {ReadCartesianCoordinatesfromENTPDBMercury131Click, SaveABCwithLabels1Click},
       kCannotBeProcessed,
       {"pdb"},
       {".pdb"},
       "pdb_interrupted_run.pdb",
       hetatmBoundaries,
       checkPdb},
  };
  return list;
}

std::vector<std::size_t> headedTableBoundaries(std::string_view bytes, std::string_view heading,
                                               std::size_t firstRow) {
  return headedTableBoundaries(headedTables(bytes, heading, firstRow));
}

std::vector<std::string> readerInputs(const Reader& reader) {
  std::vector<std::string> inputs;
  const auto endsWithOne = [&](const std::string& name) {
    return std::any_of(
        reader.fixtureEndings.begin(), reader.fixtureEndings.end(), [&](std::string_view e) {
          return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
        });
  };
  for (const auto& entry : std::filesystem::directory_iterator(dataFile("")))
    if (entry.is_regular_file() && endsWithOne(entry.path().filename().string()))
      inputs.push_back(entry.path().string());
  std::sort(inputs.begin(), inputs.end());
  if (!corpusAvailable()) return inputs;
  for (std::string_view folder : reader.corpusFolders) {
    std::vector<std::string> real;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(corpusFile(std::string(folder))))
      if (entry.is_regular_file()) real.push_back(entry.path().string());
    std::sort(real.begin(), real.end());
    inputs.insert(inputs.end(), real.begin(), real.end());
  }
  return inputs;
}

}  // namespace kestrova::test
