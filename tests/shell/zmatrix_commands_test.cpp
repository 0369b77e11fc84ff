#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "shell/commands.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"
#include "support/zmatrix_file.h"

namespace kestrova {
namespace {

using test::ScriptedDialogs;
using test::TempDir;
using test::zmatrixFile;
using Messages = std::vector<std::string>;

const std::string kClosingMissing = "message: " + std::string(kZmatrixClosingMissing);
const std::string kNotFound = "message: " + std::string(kNoZmatrix);

// The last table of zmatrix_two_tables.log, as written.
const std::string kFormaldehyde =
    zmatrixFile({"C", "O     1     R2", "H     1     R3     2     A3",
                 "H     1     R4     2     A4     3     D4", "      Variables:", "R2=1.217400",
                 "R3=1.101500", "R4=1.101500", "A3=122.180", "A4=122.180", "D4=180.000"});

std::vector<std::string> gridRow(const StringGrid& g, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < g.columnCount(); ++c) cells.emplace_back(g.cell(c, row));
  return cells;
}

struct ZmatrixCommands : ::testing::Test {
  TempDir start, data, out;
  ScriptedDialogs dialogs;
  App app{dialogs};
  void SetUp() override { StartUp(app, start.path()); }

  std::string write(const std::string& name, const std::string& text) {
    test::writeBytes(data.file(name), text);
    return data.file(name);
  }
  // Chooses `input` (nullopt: Cancel) and saves as `saved` (nullopt: Cancel).
  bool run(Command command, std::optional<std::string> input, std::optional<std::string> saved) {
    dialogs.open(std::move(input));
    dialogs.save(std::move(saved));
    return runCommand(app, command);
  }
  bool extract(const std::string& log, std::optional<std::string> saved) {
    return run(ExtracttheFinalZmatrixCoordinatesfromaGaussianLogoutfile1Click, log, saved);
  }
  bool convert(const std::string& gjf, const std::string& saved) {
    return run(ConvertingZMatrixCoordinatesfromGausviewforfurtheroptimization1Click, gjf, saved);
  }
};

TEST_F(ZmatrixCommands, TheLastTableOfALogFillsTheGridAndIsSavedInBothLineEndings) {
  const std::string lf = test::dataFile("zmatrix_two_tables.log");
  const std::string crlf = write("crlf.log", test::toCrLf(test::readBytes(lf)));
  test::writeBytes(out.file("h2co.com"), "an older file");
  for (const std::string& log : {lf, crlf}) {
    app.ZmatrixVisible = false;
    EXPECT_TRUE(extract(log, out.file("h2co.com")));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(test::readBytes(out.file("h2co.com")), kFormaldehyde);
    EXPECT_EQ(dialogs.saveProposals.back(), log.substr(0, log.size() - 4) + ".com");
    EXPECT_EQ(dialogs.saveDirs.back(), start.path());
    EXPECT_EQ(app.state.FileName, out.file("h2co.com"));
    EXPECT_EQ(app.state.LastDir, out.path());
    EXPECT_EQ(test::readBytes(start.file("dirinfo")), out.path() + "\r\n");
    EXPECT_TRUE(app.ZmatrixVisible);
    EXPECT_EQ(app.state.AtomCount, 4);
    EXPECT_EQ(app.state.LineCount, 24);
    const StringGrid& g = app.StringGrid2;
    ASSERT_EQ(g.rowCount(), 5);
    EXPECT_EQ(gridRow(g, 0),
              (std::vector<std::string>{"", "", "Elem", "BndTo", "Bnd(A)", "", "AngTo", "Ang(deg)",
                                        "", "TrsTo", "Tors(deg)", "", ""}));
    EXPECT_EQ(gridRow(g, 4), (std::vector<std::string>{"4", "4", "H", "1", "1.101500", "3", "2",
                                                       "122.180", "5", "3", "180.000", "6", "0"}));
  }
  // The coordinate grid is not touched.
  EXPECT_EQ(app.StringGrid1.rowCount(), 5);
  EXPECT_EQ(app.StringGrid1.cell(0, 0), "");
}

TEST_F(ZmatrixCommands, TablesOfOneRowAndTablesAJobIsStillWriting) {
  const std::string heading =
      "   Z-MATRIX (ANGSTROMS AND DEGREES)\n   CD  Cent  Atom  N1  Length/X\n ------\n";
  const struct {
    const char* name;
    std::string log;
    int rows;
    std::string file;
  } cases[] = {
      {"closing line right after the first row", heading + "   1   1  Ne\n ------\n", 1,
       zmatrixFile({"Ne", "      Variables:"})},
      // The file ends inside the second table: the first, complete one is taken.
      {"running job",
       heading + "   1   1  H\n   2   2  F     1   0.917(  1)\n ------\n" + heading +
           "   1   1  H\n   2   2  F     1   0.92",
       2, zmatrixFile({"H", "F     1     R2", "      Variables:", "R2=0.917"})},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(extract(write("t.log", c.log), out.file("t.com"))) << c.name;
    EXPECT_TRUE(dialogs.shown.empty()) << c.name;
    EXPECT_EQ(app.state.AtomCount, c.rows) << c.name;
    EXPECT_EQ(test::readBytes(out.file("t.com")), c.file) << c.name;
  }
}

TEST_F(ZmatrixCommands, WithoutATableTheMessagesComeInOrderAndThePreviousGridIsSavedAgain) {
  ASSERT_TRUE(extract(test::dataFile("zmatrix_two_tables.log"), out.file("first.com")));
  const struct {
    const char* name;
    const char* log;
    Messages shown;
  } cases[] = {
      {"no heading, no rule", "SCF Done:\nNormal termination\n", {kClosingMissing, kNotFound}},
      {"no heading", " ---------\n Z-MATRIX (ANGSTROMS AND DEGREES) of step 1\n", {kNotFound}},
      {"rule on the first line", " -----\n", {kNotFound}},
      {"table without closing line",
       "Z-MATRIX (ANGSTROMS AND DEGREES)\n CD\n ------\n  1  1  C\n  2  2  O  1  1.2(  1)\n",
       {kClosingMissing, kNotFound}},
      {"heading among the last three lines",
       " -----\nZ-MATRIX (ANGSTROMS AND DEGREES)\n CD\n",
       {kClosingMissing, kNotFound}},
      {"first row on the last line",
       "Z-MATRIX (ANGSTROMS AND DEGREES)\n CD\n ------\n ------",
       {kClosingMissing, kNotFound}},
      {"empty file", "", {kClosingMissing, kNotFound}},
  };
  for (const auto& c : cases) {
    dialogs.shown.clear();
    EXPECT_TRUE(extract(write("none.log", c.log), out.file("again.com"))) << c.name;
    EXPECT_EQ(dialogs.shown, c.shown) << c.name;
    EXPECT_EQ(test::readBytes(out.file("again.com")), kFormaldehyde) << c.name;
    EXPECT_EQ(app.state.AtomCount, 4) << c.name;
  }
  EXPECT_EQ(app.state.LineCount, 0);  // of the empty file
}

TEST_F(ZmatrixCommands, ACancelledOpenDialogLeadsToTheSaveStepWithTheGridAsItIs) {
  // At start-up: the design-time grid of four empty rows, proposed as the suffix alone.
  ASSERT_TRUE(run(ExtracttheFinalZmatrixCoordinatesfromaGaussianLogoutfile1Click, std::nullopt,
                  out.file("design.com")));
  ASSERT_TRUE(run(ConvertingZMatrixCoordinatesfromGausviewforfurtheroptimization1Click,
                  std::nullopt, out.file("design_zmat.com")));
  EXPECT_EQ(dialogs.saveProposals, (std::vector<std::string>{".com", out.file("design_zmat.com")}));
  const std::string design = zmatrixFile(
      {"", "          R2", "          R3          A3", "          R4          A4          D4",
       "      Variables:", "R2=", "R3=", "R4=", "A3=", "A4=", "D4="});
  EXPECT_EQ(test::readBytes(out.file("design.com")), design);
  EXPECT_EQ(test::readBytes(out.file("design_zmat.com")), design);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_TRUE(app.ZmatrixVisible);
  EXPECT_EQ(app.StringGrid2.columnCount(), 4);
}

TEST_F(ZmatrixCommands, CancelInTheSaveDialogWritesNothingAndShowsNothing) {
  const std::string log = test::dataFile("zmatrix_two_tables.log");
  EXPECT_TRUE(extract(log, std::nullopt));
  EXPECT_FALSE(app.ZmatrixVisible);
  EXPECT_EQ(app.state.FileName, log);
  EXPECT_EQ(app.StringGrid2.cell(2, 2), "O");
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

TEST_F(ZmatrixCommands, AnInputThatCannotBeReadEndsTheCommandBeforeTheSaveStep) {
  for (Command command : {ExtracttheFinalZmatrixCoordinatesfromaGaussianLogoutfile1Click,
                          ConvertingZMatrixCoordinatesfromGausviewforfurtheroptimization1Click}) {
    dialogs.shown.clear();
    dialogs.open(data.file("gone.log"));
    EXPECT_FALSE(runCommand(app, command));
    EXPECT_EQ(dialogs.shown, Messages{"error: Cannot open " + data.file("gone.log") +
                                      ": No such file or directory."});
  }
  EXPECT_TRUE(dialogs.saveProposals.empty());
}

TEST_F(ZmatrixCommands, AFileThatCannotBeWrittenIsAnErrorAndTheGridStaysHidden) {
  EXPECT_FALSE(extract(test::dataFile("zmatrix_two_tables.log"), out.file("no/such/folder.com")));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].rfind("error: ", 0), 0u) << dialogs.shown[0];
  EXPECT_NE(dialogs.shown[0].find(out.file("no/such/folder.com")), std::string::npos);
  EXPECT_FALSE(app.ZmatrixVisible);
  EXPECT_EQ(app.state.FileName, out.file("no/such/folder.com"));
}

const char* const kGaussViewInput =
    "%chk=h2co.chk\n%mem=1GB\n# opt b3lyp/6-31g(d)\n\nFormaldehyde, a title\nof two lines\n\n"
    "0 1\n C\n O                  1    1.21700000\n"
    " H                  1    1.10150000    2  122.18000000\n"
    " H                  1    1.10150000    2  122.18000000    3  180.00000000    0\n\n";

TEST_F(ZmatrixCommands, TheNumericZmatrixOfAGaussViewInputInBothLineEndings) {
  for (const std::string& text : {std::string(kGaussViewInput), test::toCrLf(kGaussViewInput)}) {
    const std::string gjf = write("h2co.gjf", text);
    EXPECT_TRUE(convert(gjf, out.file("h2co_zmat.com")));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.saveProposals.back(), data.file("h2co_zmat.com"));
    EXPECT_EQ(test::readBytes(out.file("h2co_zmat.com")),
              zmatrixFile({"C", "O     1     R2", "H     1     R3     2     A3",
                           "H     1     R4     2     A4     3     D4",
                           "      Variables:", "R2=1.21700000", "R3=1.10150000", "R4=1.10150000",
                           "A3=122.18000000", "A4=122.18000000", "D4=180.00000000"}));
    EXPECT_EQ(app.state.AtomCount, 4);
    EXPECT_EQ(app.state.LineCount, 13);
    EXPECT_EQ(gridRow(app.StringGrid2, 4),
              (std::vector<std::string>{"", "", "H", "1", "1.10150000", "", "2", "122.18000000", "",
                                        "3", "180.00000000", "", "0"}));
    EXPECT_TRUE(app.ZmatrixVisible);
  }
}

TEST_F(ZmatrixCommands, GaussViewInputsOfOtherShapes) {
  ASSERT_TRUE(convert(write("first.gjf", kGaussViewInput), out.file("first.com")));
  const std::string first = test::readBytes(out.file("first.com"));
  const std::string oneEmptyAtom = zmatrixFile({"", "      Variables:"});
  const struct {
    const char* name;
    const char* gjf;
    Messages shown;
    std::string file;  // empty: the previous grid is written again
  } cases[] = {
      {"no blank line after the rows", "# sp\n\ntitle\n\n0 1\nH\nF 1 0.92", {kNotFound}, ""},
      {"the first row is the last line", "# sp\n\ntitle\n\n0 1\n H", {kNotFound}, ""},
      {"one blank line only", "# sp\n\ntitle\n0 1\nH\n", {kNotFound}, ""},
      {"no blank line at all", "# sp\ntitle\n", {kNotFound}, ""},
      // The first row lies past the end of the file and reads as an empty line.
      {"ends with the charge line", "# sp\n\ntitle\n\n0 1\n", {}, oneEmptyAtom},
      {"ends with the blank line after the title", "# sp\n\ntitle\n\n", {}, oneEmptyAtom},
      // Not recognised: the coordinates are written as references and a bond length.
      {"a Cartesian molecule",
       "# sp\n\nCO\n\n0 1\nC 0.0 0.0 0.0\nO 0.0 0.0 1.128\n\n",
       {},
       zmatrixFile({"C", "O     0.0     R2", "      Variables:", "R2=0.0"})},
      // Tabs around a row are trimmed; blanks and tabs alone make a blank line.
      {"tabs",
       "#p hf\n \t\ntitle\n\t\n\t  0  1\n\tO\n\tH 1 0.956\n\tH 1 0.956 2 104.5\n\t\n",
       {},
       zmatrixFile({"O", "H     1     R2", "H     1     R3     2     A3",
                    "      Variables:", "R2=0.956", "R3=0.956", "A3=104.5"})},
  };
  for (const auto& c : cases) {
    dialogs.shown.clear();
    EXPECT_TRUE(convert(write("t.gjf", c.gjf), out.file("t_zmat.com"))) << c.name;
    EXPECT_EQ(dialogs.shown, c.shown) << c.name;
    EXPECT_EQ(test::readBytes(out.file("t_zmat.com")), c.file.empty() ? first : c.file) << c.name;
    EXPECT_EQ(app.state.AtomCount, c.file.empty() ? 4 : app.StringGrid2.rowCount() - 1) << c.name;
  }
}

}  // namespace
}  // namespace kestrova
