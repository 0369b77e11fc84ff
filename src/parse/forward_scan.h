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
#include "parse/needle_search.h"

namespace kestrova {

// Fast ways through a large log for readers that care about a few lines only.
//
// Visiting every line of a gigabyte log with LineReader costs a memchr call and a line test per
// line. Most readers only need the lines that hold some fixed words ("SCF Done:", "Standard
// orientation:", "Step number") plus the line numbers of those lines. The scans here search a
// whole block of the file for the fixed words and count the line ends between two finds a block
// at a time, the way `wc -l` and `grep` read a file, so a pass costs little more than reading the
// bytes.
//
// They see the file exactly as LineReader does (lineText): line numbers count from 1, and a found
// line's offset restarts a LineReader at that line: LineReader(path, found.offset, found.number).
//
// How to adopt them in a reader:
//  - The fixed words only select candidate lines: a line that holds the words somewhere. Apply the
//    reader's own line test (trimmed prefix, whole trimmed line, ...) to `FoundLine::text` before
//    using a line. Choose words that every line the test accepts must contain.
//  - A test that needs the line before a found line (for example an "SCF Done:" line right after
//    ">>>>>>>>>> Convergence criterion not met.") searches for both texts and compares the line
//    numbers of the finds.
//  - A reader that must read the lines of a table after a found heading asks for every line
//    (LineScanner::setEveryLine) until the table ends.

// A line that holds one of the searched texts.
struct FoundLine {
  std::int64_t number = 0;   // 1-based line number
  std::uint64_t offset = 0;  // byte offset of the line's first byte
  std::string_view text;     // the line without its line end; valid until the scan goes on
  // Index, in the list searched for, of the first text the line holds; the list's length for a
  // line that holds none (handed over only while every line is asked for).
  std::size_t needle = 0;
};

using FoundFn = std::function<void(const FoundLine&)>;

// Splits a stream of bytes, handed over in pieces of any size, into lines as LineReader does,
// and hands over the lines that hold one of a few fixed texts. It keeps its place between pieces:
// the bytes of a file fed in any number of pieces, then finish(), give the same lines, numbers and
// offsets as one piece. A line cut by the end of a piece waits for the rest of it. So a reader
// built on it can read a log that is still being written by feeding what was appended since.
class LineScanner {
 public:
  explicit LineScanner(std::vector<std::string> needles);
  LineScanner(const LineScanner&) = delete;
  LineScanner& operator=(const LineScanner&) = delete;

  // The next bytes of the stream. Their complete lines are handed over, in order.
  void feed(std::string_view bytes, const FoundFn& found);
  // The end of the stream: a last line without LF is a line.
  void finish(const FoundFn& found);

  // While set, every line is handed over, whether it holds a text or not. A reader may switch it
  // from within `found`; it holds from the next line on.
  void setEveryLine(bool every) { m_everyLine = every; }
  bool everyLine() const { return m_everyLine; }

  // Lines ended so far (after finish(), all lines of the stream).
  std::int64_t lines() const { return m_lines; }
  // Bytes fed so far.
  std::uint64_t bytes() const { return m_bytes; }
  // Byte offset where the line being gathered, or the next one, begins.
  std::uint64_t lineStart() const { return m_carrying ? m_carryOffset : m_bytes; }

 private:
  void region(const char* buf, std::size_t end, std::uint64_t offset, bool lastHasLf,
              const FoundFn& found);
  void endCarriedLine(bool withLf, const FoundFn& found);

  std::vector<std::string> m_texts;
  NeedleSearch m_search;
  std::size_t m_count;  // number of texts
  std::int64_t m_lines = 0;
  std::uint64_t m_bytes = 0;
  bool m_everyLine = false;
  // A line that runs past the end of a piece is gathered here, at most its first
  // kMaxLineBytes + 1 bytes: enough to tell an overlong line, whose text is its head, from a line
  // whose CR before the LF is to be dropped.
  std::string m_carry;
  bool m_carrying = false;
  std::uint64_t m_carryOffset = 0;
};

// One pass from the start to the end of the file: calls `found` once for every line that holds at
// least one of `needles`, in file order. Returns the number of lines of the file, the same as
// countLines. Throws FileError when the file cannot be opened or read.
std::int64_t scanLinesContaining(const std::string& path, std::vector<std::string> needles,
                                 const FoundFn& found, ProgressFn progress = {});
inline std::int64_t scanLinesContaining(const std::string& path,
                                        std::initializer_list<std::string_view> needles,
                                        const FoundFn& found, ProgressFn progress = {}) {
  return scanLinesContaining(path, std::vector<std::string>(needles.begin(), needles.end()), found,
                             std::move(progress));
}

// Feeds the whole file to `scanner`, then finishes it; returns the number of lines. For a pass
// that switches the scanner's mode itself. When `done` is given and holds after a piece, the
// reading ends there, the scanner unfinished: a reader that has what it wants reads no further.
// Throws FileError.
std::int64_t scanFile(const std::string& path, LineScanner& scanner, const FoundFn& found,
                      ProgressFn progress = {}, const std::function<bool()>& done = {});

// Number of lines of a file, as LineReader would return them.
std::int64_t countLines(const std::string& path, ProgressFn progress = {});

// What one count of a file's lines finds: its bytes, its LF bytes and its lines.
struct LineTally {
  std::uint64_t bytes = 0;
  std::int64_t newlines = 0;
  std::int64_t lines = 0;
};
LineTally tallyLines(const std::string& path, ProgressFn progress = {});

// Number of LF bytes in the bytes [from, to) of a file; with `from` 0 and `to` a line's offset, the
// number of that line less one.
std::int64_t countNewlinesBetween(const std::string& path, std::uint64_t from, std::uint64_t to);
inline std::int64_t countLinesBefore(const std::string& path, std::uint64_t offset) {
  return countNewlinesBetween(path, 0, offset);
}

// Byte offset where line `number` (counted from 1) begins, found by counting line ends a block at a
// time; nullopt when the file has fewer lines (or `number` is below 1). Reads only up to that line.
// With it a reader that recorded a line number earlier (the energy table records where each
// cycle's "Standard orientation:" stands) restarts there at once:
//   if (auto at = findLineStart(path, n)) { LineReader r(path, *at, n); ... }
std::optional<std::uint64_t> findLineStart(const std::string& path, std::int64_t number,
                                           ProgressFn progress = {});

}  // namespace kestrova
