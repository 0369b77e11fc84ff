/*
 * Checks the command that saves an energy table as text. loadTable fills the grid and sets its
 * kind, FileName and EnergyCount in one step, a save answer is queued where a dialog is expected,
 * and the saved file is compared byte for byte. Scan and optimisation tables go through the same
 * command, while a coordinate table, an empty start or a cancel must not even write dirinfo.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/commands.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::ScriptedDialogs;
using test::TempDir;

struct SaveEnergy : ::testing::Test {
  TempDir start, data, out;
  ScriptedDialogs dialogs;
  App app{dialogs};
  void SetUp() override { StartUp(app, start.path()); }

  void loadTable(TableKind kind, const std::vector<std::vector<std::string>>& rows) {
    app.state.FileName = data.file("scan.log");
    app.state.EnergyCount = static_cast<std::int64_t>(rows.size());
    auto& g = app.StringGrid1;
    g.clear();
    // Row 0 is the heading's place and stays blank; the saved file starts with row 1.
    g.setRowCount(static_cast<int>(rows.size()) + 1);
    g.kind = kind;
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        g.setCell(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
  }
};

TEST_F(SaveEnergy, WritesBothEnergyTablesColumnsZeroToThree) {
  loadTable(TableKind::ScanEnergies, {{"1", "-79.8416429472"}, {"2", "-79.84"}});
  dialogs.save(out.file("scan.energy"));
  EXPECT_TRUE(runCommand(app, SavePotentialEnergySurfaceDuringtheOptimization1Click));
  EXPECT_EQ(dialogs.saveProposals, std::vector<std::string>{data.file("scan.energy")});
  // Five spaces join the four columns, so a scan row, whose columns 2 and 3 are empty, ends in ten
  // spaces.
  EXPECT_EQ(test::readBytes(out.file("scan.energy")),
            "1     -79.8416429472          \r\n2     -79.84          \r\n");
  EXPECT_EQ(test::readBytes(start.file("dirinfo")), data.path() + "\r\n");

  // Column 4 holds --- and -62.75 here and must not reach the file.
  loadTable(TableKind::OptimisationEnergies,
            {{"1", "-76.4", "120", "131", "---"}, {"2", "-76.5", "400", "0", "-62.75"}});
  dialogs.save(out.file("opt.energy"));
  EXPECT_TRUE(runCommand(app, SavePotentialEnergySurfaceDuringtheOptimization1Click));
  EXPECT_EQ(test::readBytes(out.file("opt.energy")),
            "1     -76.4     120     131\r\n2     -76.5     400     0\r\n");
}

TEST_F(SaveEnergy, AnEmptyTableTakenGivesAnEmptyFile) {
  loadTable(TableKind::ScanEnergies, {});
  // With no energy rows and an AtomCount of 4, an empty file shows that the atom count plays no
  // part. Unlike the coordinate save, this one accepts a table without rows.
  app.state.AtomCount = 4;
  dialogs.save(out.file("e.energy"));
  EXPECT_TRUE(runCommand(app, SavePotentialEnergySurfaceDuringtheOptimization1Click));
  EXPECT_EQ(test::readBytes(out.file("e.energy")), "");
}

TEST_F(SaveEnergy, NothingLoadedACoordinateTableOrCancelWriteNothing) {
  EXPECT_TRUE(runCommand(app, SavePotentialEnergySurfaceDuringtheOptimization1Click));
  loadTable(TableKind::Coordinates, {{"C1", "0", "0", "0"}});
  EXPECT_TRUE(runCommand(app, SavePotentialEnergySurfaceDuringtheOptimization1Click));
  loadTable(TableKind::ScanEnergies, {{"1", "-1.5"}});
  dialogs.save(std::nullopt);
  EXPECT_TRUE(runCommand(app, SavePotentialEnergySurfaceDuringtheOptimization1Click));
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(std::filesystem::exists(start.file("dirinfo")));
}

}  // namespace
}  // namespace kestrova
