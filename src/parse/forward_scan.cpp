#include "parse/forward_scan.h"

#include <string.h>  // memrchr
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "parse/errors.h"
#include "parse/file_io.h"
#include "parse/read_ahead.h"

namespace kestrova {

namespace {

// Reads of 256 KiB keep the data in the processor's cache between the copy out of the page cache
// and the search through it, at a few thousand system calls per gigabyte.
constexpr std::size_t kScanChunk = 256 << 10;
constexpr std::size_t kCarryLimit = kMaxLineBytes + 1;

std::vector<std::string_view> viewsOf(const std::vector<std::string>& texts) {
  return {texts.begin(), texts.end()};
}

}  // namespace

LineScanner::LineScanner(std::vector<std::string> needles)
    : m_texts(std::move(needles)), m_search(viewsOf(m_texts)), m_count(m_texts.size()) {}

// Hands over the lines of buf[0, end) that are asked for. buf[0] starts a line; every line in the
// region ends with LF except, when `lastHasLf` is false, the last.
void LineScanner::region(const char* buf, std::size_t end, std::uint64_t offset, bool lastHasLf,
                         const FoundFn& found) {
  // The last search, made from the line start where the scan then stood: its first find (nullptr
  // for none) and the LF bytes it counted from there to `countedTo`. While every line is asked
  // for, the search runs ahead of the lines: a line that ends before the find holds no text, which
  // spares testing each line for each text, and the search still serves when the scan goes on to
  // the find.
  struct Search {
    bool made = false;
    const char* hit = nullptr;
    const char* countedTo = nullptr;
    std::size_t lfs = 0;
    std::int64_t linesBefore = 0;  // m_lines when it was made
  } last;
  std::size_t cursor = 0;  // a line start; finds before it are used up, its lines counted
  while (cursor < end) {
    if (!last.made || (last.hit != nullptr && last.hit < buf + cursor)) {
      last = Search{true, nullptr, nullptr, 0, m_lines};
      last.hit = m_search.next(buf + cursor, buf + end, last.lfs, last.countedTo);
    }
    if (m_everyLine) {
      const auto* lf = static_cast<const char*>(std::memchr(buf + cursor, '\n', end - cursor));
      const std::size_t stop = lf != nullptr ? static_cast<std::size_t>(lf - buf) : end;
      const std::string_view text =
          lineText(buf + cursor, stop - cursor, lf != nullptr || lastHasLf);
      // A find at the line's end itself is tested too: an empty text is found at once.
      const bool mayHold = last.hit != nullptr && last.hit <= buf + stop;
      found(FoundLine{m_lines + 1, offset + cursor, text,
                      mayHold ? m_search.firstHeld(text) : m_count});
      if (lf != nullptr) ++m_lines;
      cursor = stop + 1;
      continue;
    }
    // The LF bytes from cursor to where the search stopped counting: all it counted but those of
    // the lines handed over since it was made, when cursor is not past that point.
    std::size_t passed = 0;
    const char* countedTo = buf + cursor;
    if (countedTo <= last.countedTo) {
      passed = last.lfs - static_cast<std::size_t>(m_lines - last.linesBefore);
      countedTo = last.countedTo;
    }
    const char* hit = last.hit;
    last.made = false;  // used up: the next search starts after this find
    const auto counted = static_cast<std::size_t>(countedTo - buf);
    if (hit == nullptr) {
      m_lines += static_cast<std::int64_t>(passed + countNewlines(countedTo, end - counted));
      return;
    }
    const std::size_t pos = static_cast<std::size_t>(hit - buf);
    const auto* lf0 = static_cast<const char*>(::memrchr(buf + cursor, '\n', pos - cursor));
    const std::size_t start = lf0 != nullptr ? static_cast<std::size_t>(lf0 - buf) + 1 : cursor;
    const auto* lf1 = static_cast<const char*>(std::memchr(hit, '\n', end - pos));
    const std::size_t stop = lf1 != nullptr ? static_cast<std::size_t>(lf1 - buf) : end;
    // The search stopped at the block of the find, which may lie after the line's start but never
    // after an LF before it.
    if (start > counted) passed += countNewlines(countedTo, start - counted);
    m_lines += static_cast<std::int64_t>(passed);
    const std::string_view text = lineText(buf + start, stop - start, lf1 != nullptr || lastHasLf);
    const std::size_t which = m_search.firstHeld(text);
    // The text may lie beyond the kept head of an overlong line.
    if (which < m_count) found(FoundLine{m_lines + 1, offset + start, text, which});
    if (lf1 != nullptr) ++m_lines;
    cursor = stop + 1;
  }
}

void LineScanner::endCarriedLine(bool withLf, const FoundFn& found) {
  if (m_carry.size() > kMaxLineBytes) {
    // A line longer than any piece: only its head is the line's text.
    const std::string_view text(m_carry.data(), kMaxLineBytes);
    const std::size_t which = m_search.firstHeld(text);
    if (m_everyLine || which < m_count) found(FoundLine{m_lines + 1, m_carryOffset, text, which});
    ++m_lines;
  } else {
    if (withLf) m_carry.push_back('\n');
    region(m_carry.data(), m_carry.size(), m_carryOffset, withLf, found);
    if (!withLf) ++m_lines;  // a last line without LF is a line
  }
  m_carry.clear();
  m_carrying = false;
}

void LineScanner::feed(std::string_view bytes, const FoundFn& found) {
  const char* p = bytes.data();
  const std::size_t n = bytes.size();
  const std::uint64_t pieceOffset = m_bytes;
  m_bytes += n;
  std::size_t pos = 0;  // first byte of the piece not yet scanned: a line start from here on
  if (m_carrying) {
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', n));
    const std::size_t head = lf != nullptr ? static_cast<std::size_t>(lf - p) : n;
    m_carry.append(p, std::min(head, kCarryLimit - std::min(kCarryLimit, m_carry.size())));
    if (lf == nullptr) return;
    endCarriedLine(true, found);
    pos = head + 1;
  }
  const auto* lastLf = static_cast<const char*>(::memrchr(p + pos, '\n', n - pos));
  if (lastLf != nullptr) {
    const std::size_t complete = static_cast<std::size_t>(lastLf - p) + 1;
    region(p + pos, complete - pos, pieceOffset + pos, true, found);
    pos = complete;
  }
  if (pos < n) {
    m_carrying = true;
    m_carryOffset = pieceOffset + pos;
    m_carry.assign(p + pos, std::min(n - pos, kCarryLimit));
  }
}

void LineScanner::finish(const FoundFn& found) {
  if (m_carrying) endCarriedLine(false, found);
}

std::int64_t scanLinesContaining(const std::string& path, std::vector<std::string> needles,
                                 const FoundFn& found, ProgressFn progress) {
  LineScanner scanner(std::move(needles));
  return scanFile(path, scanner, found, std::move(progress));
}

std::int64_t scanFile(const std::string& path, LineScanner& scanner, const FoundFn& found,
                      ProgressFn progress, const std::function<bool()>& done) {
  std::uint64_t size = 0;
  const int fd = openForReading(path, size);
  FdCloser closer(fd);
  ReadAhead chunks(fd, path, size, true);
  for (std::string_view chunk = chunks.next(); !chunk.empty(); chunk = chunks.next()) {
    scanner.feed(chunk, found);
    if (done && done()) return scanner.lines();
    if (progress) progress(scanner.bytes(), size);
  }
  scanner.finish(found);
  return scanner.lines();
}

namespace {

struct CountedFile {
  std::uint64_t bytes = 0;
  std::int64_t newlines = 0;
  char last = '\n';
  std::int64_t lines() const { return newlines + (bytes > 0 && last != '\n' ? 1 : 0); }
};

// Reads the open file from its current position to its end, counting LF bytes.
CountedFile countToEnd(int fd, const std::string& path, std::uint64_t size,
                       const ProgressFn& progress) {
  ReadAhead chunks(fd, path, size, false);
  CountedFile c;
  for (std::string_view chunk = chunks.next(); !chunk.empty(); chunk = chunks.next()) {
    c.newlines += static_cast<std::int64_t>(countNewlines(chunk.data(), chunk.size()));
    c.last = chunk.back();
    c.bytes += chunk.size();
    if (progress) progress(c.bytes, size);
  }
  return c;
}

}  // namespace

std::int64_t countLines(const std::string& path, ProgressFn progress) {
  return tallyLines(path, std::move(progress)).lines;
}

LineTally tallyLines(const std::string& path, ProgressFn progress) {
  std::uint64_t size = 0;
  const int fd = openForReading(path, size);
  FdCloser closer(fd);
  const CountedFile c = countToEnd(fd, path, size, progress);
  return {c.bytes, c.newlines, c.lines()};
}

std::int64_t countNewlinesBetween(const std::string& path, std::uint64_t from, std::uint64_t to) {
  if (to <= from) return 0;
  std::uint64_t size = 0;
  const int fd = openForReading(path, size);
  FdCloser closer(fd);
  // Sized to the bytes counted: between two headings that is a few kilobytes.
  ReadBuffer buf(static_cast<std::size_t>(std::min<std::uint64_t>(kScanChunk, to - from)));
  std::int64_t newlines = 0;
  for (std::uint64_t offset = from; offset < to;) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), to - offset));
    const std::size_t got = readAt(fd, buf.data(), want, offset, path);
    if (got == 0) break;
    newlines += static_cast<std::int64_t>(countNewlines(buf.data(), got));
    offset += got;
  }
  return newlines;
}

std::optional<std::uint64_t> findLineStart(const std::string& path, std::int64_t number,
                                           ProgressFn progress) {
  if (number < 1) return std::nullopt;
  std::uint64_t size = 0;
  const int fd = openForReading(path, size);
  FdCloser closer(fd);
  std::uint64_t offset = 0;                              // of buf[0]
  auto before = static_cast<std::uint64_t>(number - 1);  // line ends still to pass
  ReadBuffer buf(firstBufferSize(size, 0, kScanChunk));
  for (;;) {
    if (offset > size) buf.makeRoom(0, kScanChunk, kScanChunk);  // the file has grown
    const std::size_t n = before == 0 ? 0 : readSome(fd, buf.data(), buf.size(), path);
    if (before == 0 || n == 0) break;
    const std::size_t here = countNewlines(buf.data(), n);
    if (here < before) {
      before -= here;
      offset += n;
      if (progress) progress(offset, size);
      continue;
    }
    const char* p = buf.data();
    for (;; ++p) {
      p = static_cast<const char*>(std::memchr(p, '\n', buf.data() + n - p));
      if (--before == 0) break;
    }
    offset += static_cast<std::uint64_t>(p + 1 - buf.data());
  }
  if (before > 0) return std::nullopt;
  // The line exists when at least one byte follows the line end before it.
  char byte = 0;
  if (readAt(fd, &byte, 1, offset, path) == 0) return std::nullopt;
  return offset;
}

}  // namespace kestrova
