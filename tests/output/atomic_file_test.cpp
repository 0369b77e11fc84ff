#include "output/atomic_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "parse/errors.h"
#include "support/fifo_reader.h"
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

namespace kestrova {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// A symbolic link stays a link: the file at the end of the chain of links is replaced (its mode
// kept) or created, and nothing else in either folder changes.
TEST(AtomicFile, ALinkStaysALinkAndTheFileItPointsToIsWritten) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link name -> what it holds
    bool fileExists;
  };
  const std::vector<Case> cases = {
      {"relative link", {{"out.abc", "data/real.abc"}}, true},
      {"absolute link", {{"out.abc", "ABS/data/real.abc"}}, true},
      {"chain of two links", {{"out.abc", "mid.abc"}, {"mid.abc", "data/real.abc"}}, true},
      {"link into a parent folder", {{"data/out.abc", "../data/real.abc"}}, true},
      {"link to a file not there yet", {{"out.abc", "data/real.abc"}}, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    fs::create_directory(dir.file("data"));
    const std::string real = dir.file("data/real.abc");
    if (c.fileExists) {
      test::writeBytes(real, "old\r\n");
      fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    for (const auto& [name, to] : c.links) {
      std::string holds = to;
      if (holds.rfind("ABS/", 0) == 0) holds = dir.path() + holds.substr(3);
      fs::create_symlink(holds, dir.file(name));
    }
    const std::string target = dir.file(c.links.front().first);
    writeFileAtomically(target, "new\r\n");
    EXPECT_EQ(test::readBytes(real), "new\r\n") << c.what;
    for (const auto& link : c.links)
      EXPECT_TRUE(fs::is_symlink(dir.file(link.first))) << c.what << ": " << link.first;
    if (c.fileExists) {
      EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
          << c.what;
    }
    const std::size_t inData = c.links.front().first.rfind("data/", 0) == 0 ? 2u : 1u;
    EXPECT_EQ(entries(dir.file("data")), inData) << c.what << ": no temporary file left";
  }
}

TEST(AtomicFile, ALinkToAFolderOrALoopOfLinksIsAnErrorAndWritesNothing) {
  TempDir dir;
  fs::create_directory(dir.file("folder"));
  fs::create_symlink("folder", dir.file("to-folder"));
  fs::create_symlink("loop-b", dir.file("loop-a"));
  fs::create_symlink("loop-a", dir.file("loop-b"));
  for (const char* name : {"folder", "to-folder", "loop-a"}) {
    try {
      writeFileAtomically(dir.file(name), "x");
      ADD_FAILURE() << name << " was written";
    } catch (const FileError& e) {
      EXPECT_EQ(e.path(), dir.file(name)) << name;
    }
  }
  EXPECT_EQ(entries(dir.path()), 4u);
  EXPECT_EQ(entries(dir.file("folder")), 0u);
  EXPECT_TRUE(fs::is_symlink(dir.file("to-folder")));
}

// A named pipe and a device are written into as they are: no file appears beside them, and they
// stay what they were.
TEST(AtomicFile, PipesAndDevicesAreWrittenIntoNeverReplaced) {
  TempDir dir;
  const std::string fifo = dir.file("pipe");
  {
    test::FifoReader reader(fifo);
    ASSERT_TRUE(reader.ok());
    const std::string bytes(3 << 20, 'x');  // more than one flush, more than the pipe holds
    writeFileAtomically(fifo, bytes);
    EXPECT_EQ(reader.finish().size(), bytes.size());
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  // A link to a pipe is written through, too.
  fs::remove(fifo);
  fs::create_symlink("pipe", dir.file("to-pipe"));
  {
    test::FifoReader reader(fifo);
    writeFileAtomically(dir.file("to-pipe"), "through the link\n");
    EXPECT_EQ(reader.finish(), "through the link\n");
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(entries(dir.path()), 2u);

  // Device nodes of our own (never the system's): a null device takes everything, a full one
  // refuses with the system's reason; both stay devices.
  const std::string null = dir.file("null"), full = dir.file("full");
  if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0 ||
      ::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
    GTEST_SKIP() << "device nodes cannot be made here (not root): " << systemReason(errno);
  writeFileAtomically(null, "gone\n");
  EXPECT_TRUE(fs::is_character_file(null));
  try {
    writeFileAtomically(full, std::string(2 << 20, 'x'));
    ADD_FAILURE() << "a full device took the bytes";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot write " + full + ": No space left on device.");
  }
  EXPECT_TRUE(fs::is_character_file(full));
  EXPECT_EQ(entries(dir.path()), 4u);
}

}  // namespace
}  // namespace kestrova
