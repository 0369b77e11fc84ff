// The Z-matrix commands on real Gaussian logs and inputs. The expected lines were read off each
// file by hand: the last "Z-MATRIX (ANGSTROMS AND DEGREES)" table of a log, the molecule block of
// an input.
#include <gtest/gtest.h>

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

struct Case {
  const char* file;
  int rows;
  // The whole file, or lines that must stand in it.
  std::string whole;
  std::vector<std::string> lines;
};

void expectZmatrix(Command command, const std::string& folder, const Case& c) {
  TempDir dir;
  ScriptedDialogs dialogs;
  App app(dialogs);
  StartUp(app, dir.path());
  dialogs.open(test::corpusFile(folder + c.file)).save(dir.file("out.com"));
  ASSERT_TRUE(runCommand(app, command)) << c.file << ": " << dialogs.shown.front();
  EXPECT_TRUE(dialogs.shown.empty()) << c.file;
  EXPECT_EQ(app.state.AtomCount, c.rows) << c.file;
  const std::string text = test::readBytes(dir.file("out.com"));
  if (!c.whole.empty()) {
    EXPECT_EQ(text, c.whole) << c.file;
  }
  for (const std::string& line : c.lines)
    EXPECT_NE(text.find("\r\n" + line + "\r\n"), std::string::npos) << c.file << ": " << line;
}

TEST(CorpusZmatrix, TheLastTableOfEveryLogThatPrintsOne) {
  SKIP_WITHOUT_CORPUS();
  const Case cases[] = {
      // A dummy atom X, printed without a centre number.
      {"g09/A01.NH3.C3v.100.com.log",
       5,
       zmatrixFile({"N", "X     1     R2", "H     1     R3     2     A3",
                    "H     1     R4     2     A4     3     D4",
                    "H     1     R5     2     A5     3     D5", "      Variables:", "R2=1.000000",
                    "R3=0.991784", "R4=0.991784", "R5=0.991784", "A3=100.000", "A4=100.000",
                    "A5=100.000", "D4=120.000", "D5=-120.000"}),
       {}},
      {"g16/issue851.log",
       5,
       zmatrixFile({"O", "X     1     R2", "H     1     R3     2     A3",
                    "H     1     R4     2     A4     3     D4",
                    "H     1     R5     2     A5     3     D5", "      Variables:", "R2=0.961000",
                    "R3=0.961000", "R4=0.961000", "R5=0.961000", "A3=90.000", "A4=90.000",
                    "A5=90.000", "D4=120.000", "D5=-120.000"}),
       {}},
      // The narrow layout of Gaussian 03, a dummy atom in the third row, a torsion of ".000"; the
      // last of five tables, that of the frequency job.
      {"g03/NIST_CCCBDB_1himidaz_m1b1.out",
       7,
       zmatrixFile({"C",
                    "C     1     R2",
                    "X     2     R3     1     A3",
                    "N     2     R4     3     A4     1     D4",
                    "H     1     R5     2     A5     3     D5",
                    "H     1     R6     2     A6     3     D6",
                    "H     1     R7     2     A7     3     D7",
                    "      Variables:",
                    "R2=1.443522",
                    "R3=1.000000",
                    "R4=1.192461",
                    "R5=1.088385",
                    "R6=1.088385",
                    "R7=1.088385",
                    "A3=90.000",
                    "A4=90.000",
                    "A5=108.525",
                    "A6=108.525",
                    "A7=108.525",
                    "D4=180.000",
                    "D5=.000",
                    "D6=120.000",
                    "D7=-120.000"}),
       {}},
      // Relaxed scans and a rigid scan: the last of many tables.
      {"g09/tbhp_030.log",
       16,
       "",
       {"H     2     R16     1     A16     5     D16", "R16=1.089340", "A16=110.341", "D11=181.794",
        "D16=177.146\r\n\r\n\r\n\r\n\r\n\r\n\r\n"}},
      {"g16/tbhp_eq.log",
       16,
       "",
       {"H     12     R13     1     A13     5     D13", "R2=1.523337", "D16=174.958"}},
      {"g16/dvb_scan_unrelaxed.log",
       20,
       "",
       {"H     19     R20     5     A20     4     D20", "R20=1.095985", "A16=123.602",
        "D20=180.000"}},
  };
  for (const Case& c : cases)
    expectZmatrix(ExtracttheFinalZmatrixCoordinatesfromaGaussianLogoutfile1Click, "gaussian-logs/",
                  c);
}

TEST(CorpusZmatrix, TheMoleculeBlockOfEveryInput) {
  SKIP_WITHOUT_CORPUS();
  const Case cases[] = {
      // Rows and charge line indented with tabs.
      {"test0237.com",
       3,
       zmatrixFile({"O", "H     1     R2", "H     1     R3     2     A3",
                    "      Variables:", "R2=0.956", "R3=0.956", "A3=104.5"}),
       {}},
      // Link lines and a route over three lines.
      {"1615.gjf", 2, zmatrixFile({"H", "F     1     R2", "      Variables:", "R2=0.25"}), {}},
      {"A02_mod_FF.com",
       46,
       "",
       {"N     1     R4     2     A4     3     D4", "R2=3.26275980", "A3=73.06443357",
        "D46=-61.68332753"}},
      // Labels with parentheses and three Cartesian rows, carried over as they stand.
      {"mod_5cjh-tmcomplex.com",
       59,
       "",
       {"N(PDBName=ND1,ResName=HIS,ResNum=314_A)     0     R2", "R2=42.76100000",
        "H     28     R59     26     A59     25     D59", "D59=D4"}},
      // Symbolic values pass through as texts.
      {"dvb_gopt.gjf", 20, "", {"C     1     R2", "R2=B1", "D20=D17"}},
      {"A01.NH3.C3v.100.com", 5, "", {"X     1     R2", "R2=1.0", "R3=B1", "D5=-120.0"}},
  };
  for (const Case& c : cases)
    expectZmatrix(ConvertingZMatrixCoordinatesfromGausviewforfurtheroptimization1Click,
                  "gaussian-inputs/", c);
}

}  // namespace
}  // namespace kestrova
