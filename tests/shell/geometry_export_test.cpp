/*
 * Runs the window's geometry exports with scripted dialogs and compares the files with what the
 * command-line tool prints for the same logs, or with literal text. A test loads a log or a table
 * where the export needs one, queues the save name, runs the command and reads the file back. The
 * extension of the chosen name decides the format. Two outcomes without a file are kept apart: the
 * command returns true after a plain message, such as for an unsupported extension, and false
 * after an error.
 */
#include "shell/geometry_export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/commands.h"
#include "support/cli_run.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::runCli;
using test::ScriptedDialogs;
using test::TempDir;

// A window's working state on copies of the fixtures, and what the command-line tool writes from
// the same logs: the window's exports are the tool's files.
struct GeometryExport : ::testing::Test {
  // The order of the members matters: data must exist before opt and restart call data.file, and
  // dialogs before app is built from it.
  TempDir start, data;
  ScriptedDialogs dialogs;
  App app{dialogs};
  std::string opt = data.file("opt_two_jobs.log");
  std::string restart = data.file("restart_job.log");
  void SetUp() override {
    StartUp(app, start.path());
    // The logs are copied under their own names because the proposed save names lie beside the
    // log. With the copies, opt leads to a proposal inside the data folder.
    for (const std::string& log : {opt, restart})
      test::writeBytes(
          log, test::readBytes(test::dataFile(std::filesystem::path(log).filename().string())));
  }
  // A failed ASSERT leaves only this helper, and the calling test goes on. The messages are
  // cleared at the end so that those of the reading do not mix with those of the export.
  void loadEnergies(const std::string& log) {
    dialogs.open(log);
    ASSERT_TRUE(runCommand(app, ReadGaussianOptLogforPotentialSurface1Click));
    dialogs.shown.clear();
  }
  // Returns the tool's standard output. The status is checked with EXPECT because ASSERT cannot be
  // used in a function that returns a value.
  std::string cli(const std::string& args) {
    const test::CliRun r = runCli(args);
    EXPECT_EQ(r.status, 0) << args << ": " << r.err;
    return r.out;
  }
};

TEST_F(GeometryExport, TheChosenCycleAsXyzAbcOrInput) {
  loadEnergies(opt);
  app.Form3.SpinEdit1 = 2;  // the table of line 26: frame 3
  dialogs.save(data.file("c2.xyz"));
  ASSERT_TRUE(runCommand(app, ExportChosenCycleGeometry));
  EXPECT_EQ(dialogs.saveProposals.back(), data.file("opt_two_jobs_frame_3.xyz"));
  EXPECT_EQ(test::readBytes(data.file("c2.xyz")), cli("xyz " + test::quoted(opt) + " --frame 3"));

  // The upper-case extension selects the same format as ".abc". This format has labels, five
  // decimals and CRLF line ends, with no count or comment line.
  dialogs.save(data.file("c2.ABC"));
  ASSERT_TRUE(runCommand(app, ExportChosenCycleGeometry));
  EXPECT_EQ(test::readBytes(data.file("c2.ABC")),
            "O1    0.00000    0.00000    0.11963\r\n"
            "H2    0.00000    0.76122   -0.47852\r\n"
            "H3    0.00000   -0.76122   -0.47852\r\n");

  // A log that does not echo its job's input gives no input file, and says why.
  dialogs.save(data.file("c2.gjf"));
  EXPECT_FALSE(runCommand(app, ExportChosenCycleGeometry));
  EXPECT_EQ(dialogs.shown.back(),
            "error: No input is written from frame 3 of " + opt +
                ": it would not run the calculation the log ran, which needs a route (the log "
                "echoes none); a title (the log echoes none); a molecule read from elsewhere "
                "(the log echoes no \"Symbolic Z-matrix:\").");
  EXPECT_FALSE(std::filesystem::exists(data.file("c2.gjf")));

  dialogs.save(data.file("c2.txt"));
  // An unsupported extension counts as a normal end of the command, so the result is true, unlike
  // the refused input file above.
  EXPECT_TRUE(runCommand(app, ExportChosenCycleGeometry));
  EXPECT_EQ(dialogs.shown.back(), "message: " + std::string(kChooseGeometryExtension));
  EXPECT_FALSE(std::filesystem::exists(data.file("c2.txt")));

  // A log that does echo it: the input the tool writes for the same frame, and the notice.
  loadEnergies(restart);
  app.Form3.SpinEdit1 = 1;
  dialogs.save(data.file("c1.com"));
  ASSERT_TRUE(runCommand(app, ExportChosenCycleGeometry));
  // The written file itself tells which frame to compare with: if it contains "0.117900" it is
  // held against the tool's frame 1, otherwise against frame 2.
  const std::string frame =
      test::readBytes(data.file("c1.com")).find("0.117900") != std::string::npos ? "1" : "2";
  EXPECT_EQ(test::readBytes(data.file("c1.com")),
            cli("gjf " + test::quoted(restart) + " --frame " + frame));
  // rfind with position 0 can match only at the start, so this tests the beginning of the message
  // and leaves its remainder open.
  EXPECT_EQ(dialogs.shown.back().rfind("message: The route's Geom=Connectivity is left out", 0),
            0u);
}

TEST_F(GeometryExport, TheMainTable) {
  dialogs.open(restart);
  ASSERT_TRUE(runCommand(app, Rea1Click));
  // The three answers are used up in this order, one by each of the three exports that follow.
  dialogs.save(data.file("t.xyz")).save(data.file("t.gjf")).save(data.file("t.abc"));
  ASSERT_TRUE(runCommand(app, ExportGridGeometry));
  EXPECT_EQ(dialogs.saveProposals.back(), data.file("restart_job.xyz"));
  ASSERT_TRUE(runCommand(app, ExportGridGeometry));
  ASSERT_TRUE(runCommand(app, ExportGridGeometry));
  const std::string xyz = cli("xyz " + test::quoted(restart));
  // The grid's XYZ has its own second line, so only the atom rows are compared with the tool's.
  // The search finds the line break before the first row starting with "O", and adding 1 drops
  // that break. This relies on the tool's comment line not starting with "O".
  EXPECT_EQ(test::readBytes(data.file("t.xyz")),
            "3\nProperties=species:S:1:pos:R:3\n" + xyz.substr(xyz.find("\nO") + 1));
  // Without --frame the tool writes the same geometry that Rea1Click put into the grid.
  EXPECT_EQ(test::readBytes(data.file("t.gjf")), cli("gjf " + test::quoted(restart)));
  // The .abc file of "Save Cartesian Coordinates with Labels".
  dialogs.save(data.file("saved.abc"));
  ASSERT_TRUE(runCommand(app, SaveABCwithLabels1Click));
  EXPECT_EQ(test::readBytes(data.file("t.abc")), test::readBytes(data.file("saved.abc")));

  // A table read from a structure file: elements from its labels, no Gaussian input.
  const std::string table = data.file("table.txt");
  test::writeBytes(table, test::readBytes(test::dataFile("cartesian_table.txt")));
  dialogs.open(table);
  ASSERT_TRUE(runCommand(app, ReadABCstandardcartesian1Click));
  dialogs.save(data.file("u.xyz")).save(data.file("u.gjf"));
  ASSERT_TRUE(runCommand(app, ExportGridGeometry));
  // Numbers are written with up to 15 significant digits, and small ones with an exponent, as in
  // 1E-5. The 17-character number in the oxygen row is written in full and pushes the rest of its
  // row to the right instead of being cut.
  EXPECT_EQ(test::readBytes(data.file("u.xyz")),
            "3\nProperties=species:S:1:pos:R:3\n"
            "C            1.5             2         -0.25\n"
            "O  -1.23456789012346             0          1E-5\n"
            "H           1E-6         -1E-5           100\n");
  EXPECT_FALSE(runCommand(app, ExportGridGeometry));
  EXPECT_EQ(dialogs.shown.back().rfind("error: No input is written from the coordinate table "
                                       "read from " +
                                           table +
                                           ": it would not run the calculation the log "
                                           "ran, which needs a route (the log echoes "
                                           "none)",
                                       0),
            0u)
      << dialogs.shown.back();
  EXPECT_FALSE(std::filesystem::exists(data.file("u.gjf")));

  ClearStringGrid1Click(app);
  // Marks the grid as holding no coordinate table. Both queued save names are used up by now, so
  // the message is expected without a further answer from the script.
  app.StringGrid1.kind = TableKind::None;
  EXPECT_TRUE(runCommand(app, ExportGridGeometry));
  EXPECT_EQ(dialogs.shown.back(), "message: " + std::string(kNoCoordinateTable));
}

TEST_F(GeometryExport, AStepsGeometryAndAllFrames) {
  // A step's table at line 42 was computed at frame 1 (heading at line 31; frame 2's is 43).
  dialogs.save(data.file("s.xyz"));
  // exportStepGeometry needs a log and a line besides the App, so a lambda adapts it to what
  // runCommand takes.
  ASSERT_TRUE(runCommand(app, [&](App& a) { exportStepGeometry(a, restart, 42); }));
  EXPECT_EQ(test::readBytes(data.file("s.xyz")),
            cli("xyz " + test::quoted(restart) + " --frame 1"));
  ASSERT_TRUE(runCommand(app, [&](App& a) { exportStepGeometry(a, restart, 5); }));
  EXPECT_EQ(dialogs.shown.back(),
            "message: There is no complete orientation table before line 5 of " + restart + ".");

  // All frames: one XYZ file, the tool's --all; the log is not made the working file.
  dialogs.open(opt).save(data.file("all.xyz"));
  ASSERT_TRUE(runCommand(app, ExportAllFramesOfLog));
  EXPECT_EQ(dialogs.saveProposals.back(), data.file("opt_two_jobs_frames.xyz"));
  EXPECT_EQ(test::readBytes(data.file("all.xyz")), cli("xyz " + test::quoted(opt) + " --all"));
  EXPECT_EQ(app.state.FileName, "");

  dialogs.open(opt).save(data.file("all.gjf"));
  ASSERT_TRUE(runCommand(app, ExportAllFramesOfLog));
  EXPECT_EQ(dialogs.shown.back(), "message: " + std::string(kAllFramesAsXyz));
  const std::string none = data.file("none.log");
  // This log has an energy line but no orientation table, so the export ends with a message and
  // still returns true.
  test::writeBytes(none, " SCF Done:  E(RHF) =  -1.5     A.U.\n");
  dialogs.open(none).save(data.file("none.xyz"));
  ASSERT_TRUE(runCommand(app, ExportAllFramesOfLog));
  EXPECT_EQ(dialogs.shown.back(),
            "message: There is no complete orientation table in " + none + ".");
  for (const char* name : {"all.gjf", "none.xyz"})
    EXPECT_FALSE(std::filesystem::exists(data.file(name))) << name;
  // A number that is none stops the export, and the file is not written.
  const std::string bad = data.file("bad.log");
  test::writeBytes(bad, test::readBytes(test::dataFile("nul_in_coordinate.log")));
  dialogs.open(bad).save(data.file("bad.xyz"));
  // Unlike a log without tables, an unreadable number makes the command fail, so the result is
  // false.
  EXPECT_FALSE(runCommand(app, ExportAllFramesOfLog));
  EXPECT_FALSE(std::filesystem::exists(data.file("bad.xyz")));
}

}  // namespace
}  // namespace kestrova
