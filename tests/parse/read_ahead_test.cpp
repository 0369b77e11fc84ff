#include "parse/read_ahead.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "parse/file_io.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;

std::string readAll(const std::string& path, bool scanned) {
  std::uint64_t size = 0;
  const int fd = openForReading(path, size);
  FdCloser closer(fd);
  ReadAhead chunks(fd, path, size, scanned);
  std::string bytes;
  for (std::string_view chunk = chunks.next(); !chunk.empty(); chunk = chunks.next())
    bytes.append(chunk);
  return bytes;
}

// A file read ahead by a second thread, or in the caller's, comes out whole and in order, from a
// few bytes to many chunks; a reader that stops early leaves the thread to end cleanly.
TEST(ReadAhead, ChunksInOrderWithAndWithoutTheSecondThread) {
  TempDir dir;
  std::mt19937 random(3);
  for (std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{(8u << 20) - 1},
                           std::size_t{(20u << 20) + 17}}) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    test::writeBytes(dir.file("f"), bytes);
    for (bool scanned : {false, true}) EXPECT_EQ(readAll(dir.file("f"), scanned), bytes) << size;
  }
  std::uint64_t size = 0;
  const int fd = openForReading(dir.file("f"), size);
  FdCloser closer(fd);
  ReadAhead chunks(fd, dir.file("f"), size, true);
  EXPECT_FALSE(chunks.next().empty());
}

}  // namespace
}  // namespace kestrova
