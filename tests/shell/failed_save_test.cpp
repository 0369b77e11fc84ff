// A save that fails leaves the file it would have replaced as it was, leaves no temporary file
// behind, and says why in an error box that names the file: on a full disk, in a read-only folder,
// past a file size limit, and in the command-line tool.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "output/atomic_file.h"
#include "parse/errors.h"
#include "shell/commands.h"
#include "support/cli_run.h"
#include "support/mounts.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::SmallTmpfs;
using test::TempDir;

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Writes a mebibyte over `target`, which holds "old\r\n", and expects the error `reason`.
void expectFailedWriteKeepsOld(const std::string& target, const std::string& reason) {
  const std::string folder = std::filesystem::path(target).parent_path().string();
  const auto before = entries(folder);
  try {
    writeFileAtomically(target, std::string(1 << 20, 'x'));
    ADD_FAILURE() << "the write succeeded";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot write " + target + ": " + reason + ".");
  }
  EXPECT_EQ(test::readBytes(target), "old\r\n");
  EXPECT_EQ(entries(folder), before) << "a temporary file was left behind";
}

TEST(FailedSave, AFullDiskKeepsTheOldFile) {
  SmallTmpfs disk(64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here";
  test::writeBytes(disk.file("a.abc"), "old\r\n");
  expectFailedWriteKeepsOld(disk.file("a.abc"), "No space left on device");
}

TEST(FailedSave, AFileSizeLimitKeepsTheOldFile) {
  TempDir dir;
  test::writeBytes(dir.file("a.abc"), "old\r\n");
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 4096;
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  expectFailedWriteKeepsOld(dir.file("a.abc"), "File too large");
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
}

TEST(FailedSave, AReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() != 0) {
    TempDir dir;
    test::writeBytes(dir.file("a.abc"), "old\r\n");
    std::filesystem::permissions(
        dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    expectFailedWriteKeepsOld(dir.file("a.abc"), "Permission denied");
    return;
  }
  // Root writes through permission bits; a read-only mount stops it.
  SmallTmpfs disk(64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "running as root and cannot mount a read-only tmpfs here";
  test::writeBytes(disk.file("a.abc"), "old\r\n");
  ASSERT_TRUE(disk.remountReadOnly());
  expectFailedWriteKeepsOld(disk.file("a.abc"), "Read-only file system");
}

TEST(FailedSave, TheSaveCommandOnAFullDiskShowsWhyAndKeepsTheOldFile) {
  SmallTmpfs disk(8 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here";
  TempDir start;
  test::writeBytes(disk.file("a.abc"), "old\r\n");
  disk.fill();
  test::ScriptedDialogs dialogs;
  dialogs.open(test::dataFile("opt_two_tables.log")).save(disk.file("a.abc"));
  App app(dialogs);
  StartUp(app, start.path());
  ASSERT_TRUE(runCommand(app, Rea1Click));
  EXPECT_FALSE(runCommand(app, SaveABCwithLabels1Click));
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"error: Cannot write " + disk.file("a.abc") +
                                                    ": No space left on device."});
  EXPECT_EQ(test::readBytes(disk.file("a.abc")), "old\r\n");
  EXPECT_EQ(entries(disk.path()), (std::vector<std::string>{"a.abc", "filler"}));
}

// kestrova-cli -o FILE follows the same rule: FILE keeps what it held when the read or the write
// fails, and the status and the message say so.
TEST(FailedSave, TheCommandLineToolKeepsTheOutputFileWhenItFails) {
  TempDir dir;
  const std::string bad = test::dataFile("bad_atomic_number.log");
  test::writeBytes(dir.file("out.abc"), "old\r\n");
  const test::CliRun conversion = test::runCli("final-coords " + test::quoted(bad) + " -o " +
                                               test::quoted(dir.file("out.abc")));
  EXPECT_EQ(conversion.status, 3);
  EXPECT_EQ(conversion.err, "Cannot read \"1.0\" as a whole number in " + bad + ", line 12.\n");
  EXPECT_EQ(test::readBytes(dir.file("out.abc")), "old\r\n");

  SmallTmpfs disk(8 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here";
  test::writeBytes(disk.file("out.abc"), "old\r\n");
  disk.fill();
  const test::CliRun full =
      test::runCli("final-coords " + test::quoted(test::dataFile("opt_two_tables.log")) + " -o " +
                   test::quoted(disk.file("out.abc")));
  EXPECT_EQ(full.status, 3);
  EXPECT_EQ(full.err, "Cannot write " + disk.file("out.abc") + ": No space left on device.\n");
  EXPECT_EQ(full.out, "");
  EXPECT_EQ(test::readBytes(disk.file("out.abc")), "old\r\n");
  EXPECT_EQ(entries(disk.path()), (std::vector<std::string>{"filler", "out.abc"}));
}

}  // namespace
}  // namespace kestrova
