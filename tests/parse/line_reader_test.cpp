/*
 * Checks LineReader, which hands out a file's lines one by one with their numbers and byte
 * offsets, and countLines, which must agree with it on how many there are. Each test writes exact
 * bytes to a temporary folder and reads them back. They cover line ends, lines over the length
 * limit, a file that grows during reading, a restart in the middle and paths that cannot be read.
 */
#include "parse/line_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "parse/errors.h"
#include "parse/forward_scan.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::TempDir;

std::vector<std::string> allLines(const std::string& path) {
  LineReader r(path);
  std::vector<std::string> out;
  std::string_view line;
  while (r.next(line)) out.emplace_back(line);
  // After the last line the reader's number equals the count of lines, 0 for an empty file, so
  // every row of the table below also checks countLines.
  EXPECT_EQ(r.lineNumber(), static_cast<std::int64_t>(out.size()));
  EXPECT_EQ(countLines(path), static_cast<std::int64_t>(out.size()));
  return out;
}

TEST(LineReader, LineEnds) {
  using V = std::vector<std::string>;
  const struct {
    // A std::string, not a char pointer, so that the row with a NUL byte keeps its full length of
    // 4.
    std::string bytes;
    V lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"\n\n", {"", ""}},
      {"a\r\r\nb", {"a\r", "b"}},  // only the CR right before LF goes
      {"a\rb\n", {"a\rb"}},        // a lone CR ends nothing
      {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    test::writeBytes(dir.file("f"), c.bytes);
    EXPECT_EQ(allLines(dir.file("f")), c.lines);
  }
}

// An empty string here may be a blank line or the end of the file; next() tells the two apart by
// its result.
TEST(LineReader, PastTheEndYieldsEmptyLines) {
  TempDir dir;
  test::writeBytes(dir.file("f"), "one\n");
  LineReader r(dir.file("f"));
  EXPECT_EQ(r.nextOrEmpty(), "one");
  EXPECT_EQ(r.nextOrEmpty(), "");
  EXPECT_EQ(r.nextOrEmpty(), "");
}

TEST(LineReader, LinesAcrossBufferRefillsAndOverlongLines) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes += "line " + std::to_string(i) + "\n";
  bytes += std::string(3 * LineReader::kMaxLineBytes, 'x') + "\nafter\n";
  test::writeBytes(dir.file("f"), bytes);
  LineReader r(dir.file("f"));
  std::string_view line;
  for (int i = 0; i < 300000; ++i) {
    ASSERT_TRUE(r.next(line));
    ASSERT_EQ(line, "line " + std::to_string(i));
  }
  ASSERT_TRUE(r.next(line));
  EXPECT_EQ(line.size(), LineReader::kMaxLineBytes);  // only the head of an overlong line
  ASSERT_TRUE(r.next(line));
  EXPECT_EQ(line, "after");
  // 300000 short lines, the overlong one and "after": a line cut to its head still counts once.
  EXPECT_EQ(r.lineNumber(), 300002);
  EXPECT_FALSE(r.next(line));
  EXPECT_EQ(countLines(dir.file("f")), 300002);
}

// A small file gets a small buffer; when it grows while it is read (a running job), lines longer
// than that buffer, and overlong ones, still come whole or as their kept head.
TEST(LineReader, AFileThatGrowsWhileItIsRead) {
  TempDir dir;
  test::writeBytes(dir.file("f"), "first\nsecond");
  LineReader r(dir.file("f"));
  std::string_view line;
  ASSERT_TRUE(r.next(line));
  EXPECT_EQ(line, "first");
  const std::string wide(300000, 'w');
  const std::string overlong(LineReader::kMaxLineBytes + 5000, 'o');
  {
    // Binary mode keeps LF from being translated on Windows, which would shift the offset checked
    // below. The inner block closes the stream, so the bytes are written out before the reader
    // goes on.
    std::ofstream out(dir.file("f"), std::ios::binary | std::ios::app);
    out << " line\n" << wide << "\n" << overlong << "\r\nlast";
  }
  ASSERT_TRUE(r.next(line));
  // "second" had no LF when the reader was opened, so the appended text completes it as one line.
  EXPECT_EQ(line, "second line");
  ASSERT_TRUE(r.next(line));
  EXPECT_EQ(line, wide);
  ASSERT_TRUE(r.next(line));
  EXPECT_EQ(line, overlong.substr(0, LineReader::kMaxLineBytes));
  ASSERT_TRUE(r.next(line));
  EXPECT_EQ(line, "last");
  // The offset counts bytes in the file, not bytes returned: 6 for "first" and 12 for "second
  // line" with their LFs, then both long lines in full, the dropped tail and CR LF included.
  EXPECT_EQ(r.lineOffset(), 6 + 12 + wide.size() + 1 + overlong.size() + 2);
  EXPECT_FALSE(r.next(line));
}

TEST(LineReader, RestartsAtARecordedLine) {
  TempDir dir;
  test::writeBytes(dir.file("f"), "a\r\nbb\r\nccc\r\n");
  std::uint64_t offset = 0;
  {
    LineReader r(dir.file("f"));
    r.nextOrEmpty();
    r.nextOrEmpty();
    // The offset is where the line last returned begins, here 3, just past "a" and its CR LF. The
    // restart passes it with that line's own number, 2.
    offset = r.lineOffset();
  }
  LineReader r(dir.file("f"), offset, 2);
  EXPECT_EQ(r.nextOrEmpty(), "bb");
  EXPECT_EQ(r.lineNumber(), 2);
  EXPECT_EQ(r.nextOrEmpty(), "ccc");
}

TEST(LineReader, MissingFileAndFolderAreFileErrors) {
  TempDir dir;
  for (const std::string& path : {dir.file("missing.log"), dir.path()}) {
    try {
      LineReader r(path);
      FAIL() << "opened " << path;
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_THROW(countLines(path), FileError);
  }
}

}  // namespace
}  // namespace kestrova
