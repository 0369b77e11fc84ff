#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "parse/file_io.h"

namespace kestrova {

// Bytes of a read buffer, left uninitialised: read() fills them before they are used, the pages
// of a large buffer that a short file never reaches cost no memory, and no loop visits each byte
// on allocation or release (a vector would, in every build that instruments loops).
class ReadBuffer {
 public:
  ReadBuffer() = default;
  explicit ReadBuffer(std::size_t size) : m_data(new char[size]), m_size(size) {}

  char* data() { return m_data.get(); }
  const char* data() const { return m_data.get(); }
  std::size_t size() const { return m_size; }
  char operator[](std::size_t i) const { return m_data[i]; }

  // Makes room for at least `room` bytes after the first `used`, which are kept, growing at least
  // twofold but never beyond `limit`; returns the room there is afterwards.
  std::size_t makeRoom(std::size_t used, std::size_t room, std::size_t limit) {
    if (m_size - used < room && m_size < limit) {
      const std::size_t grown = std::min(limit, std::max(used + room, 2 * m_size));
      std::unique_ptr<char[]> bigger(new char[grown]);
      if (used > 0) std::memcpy(bigger.get(), m_data.get(), used);
      m_data = std::move(bigger);
      m_size = grown;
    }
    return m_size - used;
  }

 private:
  std::unique_ptr<char[]> m_data;
  std::size_t m_size = 0;
};

// The first size of a buffer for a file of `fileSize` bytes read from `offset`: enough for the
// whole rest of a small file, so that reading a short file allocates little, and at most `limit`.
// Reads grow the buffer (makeRoom) when the file turns out longer, as a growing log does.
inline std::size_t firstBufferSize(std::uint64_t fileSize, std::uint64_t offset,
                                   std::size_t limit) {
  constexpr std::size_t kSmallest = 4096;
  const std::uint64_t rest = fileSize > offset ? fileSize - offset : 0;
  return static_cast<std::size_t>(
      std::min<std::uint64_t>(limit, std::max<std::uint64_t>(kSmallest, rest + 1)));
}

// Called now and then while a file is read: bytes read so far, and the file's size when opened.
using ProgressFn = std::function<void(std::uint64_t done, std::uint64_t total)>;

// No reader needs more than a few hundred bytes of a line, and a binary file without line ends
// must not take all memory: a longer line keeps only its first kMaxLineBytes bytes.
inline constexpr std::size_t kMaxLineBytes = 1 << 20;

// The text of a line as every reader sees it, from its first byte and its length up to its LF
// (or to the end of the file, for a last line without LF): a CR right before the LF is not part
// of the line, and a line keeps at most kMaxLineBytes bytes.
inline std::string_view lineText(const char* begin, std::size_t lengthToLf, bool endsWithLf) {
  std::size_t len = lengthToLf;
  if (endsWithLf && len > 0 && begin[len - 1] == '\r') --len;
  return {begin, std::min(len, kMaxLineBytes)};
}

// Streams a file line by line without holding it in memory.
//
// A line ends at LF; a last line without LF is a line; its text is lineText's. Lines are views
// into the reader's buffer and stay valid until the next call.
class LineReader {
 public:
  static constexpr std::size_t kMaxLineBytes = kestrova::kMaxLineBytes;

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

  std::string m_path;
  ProgressFn m_progress;
  std::uint64_t m_size = 0;
  int m_fd;
  FdCloser m_closer;
  ReadBuffer m_buf;
  std::size_t m_begin = 0;        // first unread byte in m_buf
  std::size_t m_end = 0;          // one past the last valid byte in m_buf
  std::uint64_t m_bufOffset = 0;  // file offset of m_buf[0]
  bool m_eof = false;
  std::int64_t m_lineNumber = 0;
  std::uint64_t m_lineOffset = 0;
  std::string m_longLine;
};

}  // namespace kestrova
