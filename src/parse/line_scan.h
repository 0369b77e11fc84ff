#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parse/line_reader.h"

namespace kestrova {

// Fast ways through a large log for readers that care about a few lines only.
//
// Visiting every line of a gigabyte log with LineReader costs a memchr call and a line test per
// line. Most readers only need the lines that hold some fixed words ("SCF Done:", "Standard
// orientation:", "Step number") plus the line numbers of those lines. The facilities here search a
// whole block of the file for the fixed words and count the line ends between two finds a block at
// a time, the way `wc -l` and `grep` read a file, so a pass costs little more than reading the
// bytes: on a 1 GB optimisation log, a forward scan for four texts takes about as long as
// `wc -l` (bench/run measures the commands that way).
//
// They see the file exactly as LineReader does: a line ends at LF, a CR right before the LF is not
// part of the line, a last line without LF is a line, and line numbers count from 1. A found line's
// offset restarts a LineReader at that line: LineReader(path, found.offset, found.number).
//
// How to adopt them in a reader:
//  - The fixed words only select candidate lines: a line that holds the words somewhere. Apply the
//    reader's own line test (trimmed prefix, whole trimmed line, ...) to `FoundLine::text` before
//    using a line. Choose words that every line the test accepts must contain.
//  - A test that needs the line before a found line (for example an "SCF Done:" line right after
//    ">>>>>>>>>> Convergence criterion not met.") searches for both texts and compares the line
//    numbers of the finds.
//  - Where a reader must read a table that follows a found line, it restarts a LineReader at the
//    found line and reads just those lines.

// A line that holds one of the searched texts.
struct FoundLine {
  std::int64_t number = 0;   // 1-based line number
  std::uint64_t offset = 0;  // byte offset of the line's first byte
  std::string_view text;     // the line without its line end; valid until the scan goes on
  std::size_t needle = 0;    // index, in the list searched for, of a text the line holds
};

// Number of LF bytes in [p, p + n).
std::size_t countNewlines(const char* p, std::size_t n);

// Byte offset where line `number` (counted from 1) begins, found by counting line ends a block at a
// time; nullopt when the file has fewer lines (or `number` is below 1). Reads only up to that line.
// With it a reader that recorded a line number earlier (the energy table records where each
// cycle's "Standard orientation:" stands) restarts there at once:
//   if (auto at = findLineStart(path, n)) { LineReader r(path, *at, n); ... }
std::optional<std::uint64_t> findLineStart(const std::string& path, std::int64_t number,
                                           ProgressFn progress = {});

// One pass from the start to the end of the file: calls `found` once for every line that holds at
// least one of `needles` (the first of them in list order that it holds), in file order. Returns
// the number of lines of the file, the same as countLines. Lines longer than
// LineReader::kMaxLineBytes are handed over cut to that length, as LineReader returns them. Throws
// FileError when the file cannot be opened or read.
std::int64_t scanLinesContaining(const std::string& path,
                                 std::initializer_list<std::string_view> needles,
                                 const std::function<void(const FoundLine&)>& found,
                                 ProgressFn progress = {});

// Counts the lines of a file, then walks back from its end over the lines that hold `needle`,
// latest first. Meant for "the last table of the log": the walk usually reads only the file's
// last few kilobytes. The file is read as it was when it was counted: lines a running job appends
// afterwards are not seen.
class BackwardLineSearch {
 public:
  // Opens and counts the file (the one full pass); throws FileError.
  BackwardLineSearch(const std::string& path, std::string_view needle, ProgressFn progress = {});
  ~BackwardLineSearch();
  BackwardLineSearch(const BackwardLineSearch&) = delete;
  BackwardLineSearch& operator=(const BackwardLineSearch&) = delete;

  // Number of lines of the file, as countLines counts them.
  std::int64_t lineCount() const { return m_lineCount; }
  // Size in bytes of the file as counted.
  std::uint64_t size() const { return m_size; }

  // The nearest line before the last one returned (at first: the last line of the file) that holds
  // the needle, or false when there is none. Throws FileError on a read error.
  bool previous(FoundLine& line);
  // The same, passing over the lines that hold the needle but fail `accepts` (a heading's text
  // found inside another line, say).
  bool previousWhere(FoundLine& line, bool (*accepts)(std::string_view));

 private:
  std::size_t window(std::uint64_t end);

  std::string m_path;
  std::string m_needle;
  int m_fd = -1;
  std::uint64_t m_size = 0;
  std::int64_t m_newlines = 0;  // LF bytes in the whole file
  std::int64_t m_lineCount = 0;
  std::uint64_t m_searchEnd = 0;    // a find must end at or before this offset
  std::uint64_t m_countedFrom = 0;  // LF bytes in [m_countedFrom, m_size) are known
  std::int64_t m_newlinesAfter = 0;
  ReadBuffer m_buf;
  std::uint64_t m_bufStart = 0;  // file offset of m_buf[0]
  std::string m_longLine;
};

}  // namespace kestrova
