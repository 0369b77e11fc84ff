#include "output/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "parse/errors.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;

std::size_t entries(const std::string& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST(AtomicFile, ReplacesTheTargetOnlyOnCommit) {
  TempDir dir;
  const std::string target = dir.file("out.abc");
  test::writeBytes(target, "old\r\n");
  {
    AtomicFile f(target);
    f.write("new\r\n");
    EXPECT_EQ(test::readBytes(target), "old\r\n");
  }  // abandoned: an error stopped the writer midway
  EXPECT_EQ(test::readBytes(target), "old\r\n");
  EXPECT_EQ(entries(dir.path()), 1u) << "the temporary file must go";

  writeFileAtomically(target, "new\r\n");
  EXPECT_EQ(test::readBytes(target), "new\r\n");
  EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(AtomicFile, AMissingFolderIsAFileErrorNamingTheTarget) {
  TempDir dir;
  const std::string target = dir.file("no/such/folder/out.abc");
  try {
    writeFileAtomically(target, "x");
    FAIL() << "wrote into a missing folder";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot write " + target + ": No such file or directory.");
  }
}

TEST(AtomicFile, AFolderInTheWayIsAFileError) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("out.abc"));
  EXPECT_THROW(writeFileAtomically(dir.file("out.abc"), "x"), FileError);
  EXPECT_EQ(entries(dir.path()), 1u);
}

}  // namespace
}  // namespace kestrova
