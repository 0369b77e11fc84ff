#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// Called now and then while a file is read: bytes read so far, and the file's size when opened.
using ProgressFn = std::function<void(std::uint64_t done, std::uint64_t total)>;

// Streams a file line by line without holding it in memory.
//
// A line ends at LF; a CR right before the LF is not part of it; a last line without LF is a line.
// Lines are views into the reader's buffer and stay valid until the next call. A line longer than
// kMaxLineBytes keeps only its first kMaxLineBytes bytes: no reader needs more than a few hundred
// bytes of a line, and a binary file without line ends must not take all memory.
class LineReader {
 public:
  static constexpr std::size_t kMaxLineBytes = 1 << 20;

  // Opens the file; throws FileError when it cannot be opened or is a folder.
  explicit LineReader(const std::string& path, ProgressFn progress = {});
  // Starts at a byte offset that a previous reader reported as the start of line `lineNumber`.
  LineReader(const std::string& path, std::uint64_t offset, std::int64_t lineNumber,
             ProgressFn progress = {});
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line, or false at the end of the file. Throws FileError on a read error.
  bool next(std::string_view& line);
  // The next line, or the empty line past the end of the file.
  std::string_view nextOrEmpty();

  // Number of the line last returned by next(), counted from 1 (0 before the first).
  std::int64_t lineNumber() const { return m_lineNumber; }
  // Byte offset in the file where the line last returned begins.
  std::uint64_t lineOffset() const { return m_lineOffset; }
  const std::string& path() const { return m_path; }

 private:
  bool fill();
  void open();

  std::string m_path;
  ProgressFn m_progress;
  int m_fd = -1;
  std::uint64_t m_size = 0;
  void growBuffer(std::size_t size);

  // Bytes read from the file. Not value-initialised: every byte used has been read first, and a
  // short file should not pay for zeroing a buffer made for long lines.
  std::unique_ptr<char[]> m_buf;
  std::size_t m_bufSize = 0;
  std::size_t m_begin = 0;        // first unread byte in m_buf
  std::size_t m_end = 0;          // one past the last valid byte in m_buf
  std::uint64_t m_bufOffset = 0;  // file offset of m_buf[0]
  bool m_eof = false;
  std::int64_t m_lineNumber = 0;
  std::uint64_t m_lineOffset = 0;
  std::string m_longLine;
};

// Number of lines of a file, as LineReader would return them.
std::int64_t countLines(const std::string& path, ProgressFn progress = {});

}  // namespace kestrova
