/*
 * Follows the remembered folder through a session. StartUp reads the first line of dirinfo into
 * LastDir; ChooseInputFile opens its dialog in that folder, or in the start folder when LastDir is
 * empty, then stores the choice in the state and writes dirinfo anew. StartUp has to come first
 * because it fixes the folder that dirinfo stays in after a choice has moved the current
 * directory. The last two tests check the Z-matrix toggle and the emptying of the grid, which work
 * without StartUp.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "shell/app.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::ScriptedDialogs;
using test::TempDir;

// The current directory belongs to the whole process, and both StartUp and a choice move it.
std::string currentDir() {
  return std::filesystem::current_path().string();
}

TEST(StartUp, WithoutDirinfoTheDialogStartsInTheStartFolderAndTheChoiceIsRemembered) {
  TempDir start, data;
  ScriptedDialogs d;
  d.open(data.file("run.log"));
  App app(d);
  StartUp(app, start.path());
  EXPECT_EQ(app.state.LastDir, "");
  EXPECT_EQ(currentDir(), start.path());

  ASSERT_TRUE(ChooseInputFile(app));
  EXPECT_EQ(d.openDirs, std::vector<std::string>{start.path()});
  EXPECT_EQ(app.state.FileName, data.file("run.log"));
  EXPECT_EQ(app.state.LastDir, data.path());
  EXPECT_EQ(currentDir(), data.path());
  // Still written in the start folder, not the current one.
  EXPECT_EQ(test::readBytes(start.file("dirinfo")), data.path() + "\r\n");
  EXPECT_FALSE(std::filesystem::exists(data.file("dirinfo")));
}

TEST(StartUp, OnlyTheFirstLineOfDirinfoCountsAndItsBlanksAreKept) {
  TempDir start, data;
  // Only the CR LF is cut off: the two blanks in front and the one behind are part of the folder's
  // name.
  test::writeBytes(start.file("dirinfo"), "  /some/where \r\n/second/line\r\n");
  ScriptedDialogs d;
  d.open(data.file("a.log"));
  App app(d);
  StartUp(app, start.path());
  EXPECT_EQ(app.state.LastDir, "  /some/where ");
  ASSERT_TRUE(ChooseInputFile(app));
  EXPECT_EQ(d.openDirs.front(), "  /some/where ");
  EXPECT_EQ(test::readBytes(start.file("dirinfo")), data.path() + "\r\n");
}

TEST(StartUp, EmptyDirinfoLeavesLastDirEmpty) {
  TempDir start;
  test::writeBytes(start.file("dirinfo"), "");
  ScriptedDialogs d;
  App app(d);
  StartUp(app, start.path());
  EXPECT_EQ(app.state.LastDir, "");
}

TEST(ChooseInputFile, CancelChangesNothing) {
  TempDir start;
  test::writeBytes(start.file("dirinfo"), "/kept\r\n");
  // The times and the inode also catch a dirinfo rewritten with the same text, which comparing
  // bytes would miss.
  struct stat before {};
  ASSERT_EQ(::stat(start.file("dirinfo").c_str(), &before), 0);
  ScriptedDialogs d;
  d.open(std::nullopt);
  App app(d);
  StartUp(app, start.path());
  app.state.FileName = "/earlier/file.log";
  EXPECT_FALSE(ChooseInputFile(app));
  EXPECT_EQ(app.state.FileName, "/earlier/file.log");
  EXPECT_EQ(app.state.LastDir, "/kept");
  EXPECT_EQ(currentDir(), start.path());
  struct stat after {};
  ASSERT_EQ(::stat(start.file("dirinfo").c_str(), &after), 0);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(ChooseInputFile, AFileAtTheRootGivesTheRootFolder) {
  TempDir start;
  ScriptedDialogs d;
  // Cutting the path before its last slash would leave an empty LastDir, the value that means no
  // folder is remembered.
  d.open("/run.log");
  App app(d, Environment{true, false});
  StartUp(app, start.path());
  ASSERT_TRUE(ChooseInputFile(app));
  EXPECT_EQ(app.state.LastDir, "/");
  EXPECT_EQ(test::readBytes(start.file("dirinfo")), "/\r\n");
}

TEST(ChooseInputFile, AnUnwritableDirinfoIsAnErrorAfterTheChoice) {
  TempDir start, data;
  std::filesystem::create_directory(start.file("dirinfo"));  // a folder where the file should be
  ScriptedDialogs d;
  d.open(data.file("a.log"));
  App app(d);
  StartUp(app, start.path());
  EXPECT_FALSE(runCommand(app, [](App& a) { ChooseInputFile(a); }));
  ASSERT_EQ(d.shown.size(), 1u);
  EXPECT_EQ(d.shown[0].rfind("error: Cannot write " + start.file("dirinfo"), 0), 0u) << d.shown[0];
  // The choice is stored before dirinfo is written, so it stands although the command failed.
  EXPECT_EQ(app.state.FileName, data.file("a.log"));
  EXPECT_EQ(app.state.LastDir, data.path());
}

TEST(ShowZmatrix, TogglesBackAndForth) {
  ScriptedDialogs d;
  App app(d);
  EXPECT_FALSE(app.ZmatrixVisible);
  ShowZmatrix1Click(app);
  EXPECT_TRUE(app.ZmatrixVisible);
  ShowZmatrix1Click(app);
  EXPECT_FALSE(app.ZmatrixVisible);
}

TEST(ClearStringGrid1, EmptiesEveryCellAndKeepsTheSize) {
  ScriptedDialogs d;
  App app(d);
  app.StringGrid1.setRowCount(3);
  app.StringGrid1.setCell(0, 0, "Label");
  // Column 4 of row 2 is the last cell of the grid, so both corners are covered.
  app.StringGrid1.setCell(4, 2, "x");
  ClearStringGrid1Click(app);
  EXPECT_EQ(app.StringGrid1.rowCount(), 3);
  EXPECT_EQ(app.StringGrid1.columnCount(), 5);
  EXPECT_EQ(app.StringGrid1.cell(0, 0), "");
  EXPECT_EQ(app.StringGrid1.cell(4, 2), "");
}

}  // namespace
}  // namespace kestrova
