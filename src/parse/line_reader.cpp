#include "parse/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "parse/errors.h"
#include "parse/file_io.h"

namespace kestrova {

namespace {

// Large reads keep the number of system calls low; the buffer holds one chunk beside the longest
// line the reader keeps.
constexpr std::size_t kChunk = 1 << 20;

}  // namespace

LineReader::LineReader(const std::string& path, ProgressFn progress)
    : LineReader(path, 0, 1, std::move(progress)) {}

LineReader::LineReader(const std::string& path, std::uint64_t offset, std::int64_t lineNumber,
                       ProgressFn progress)
    : m_path(path),
      m_progress(std::move(progress)),
      m_fd(openForReading(m_path, m_size)),
      m_closer(m_fd) {
  if (offset > 0 && ::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0)
    throw FileError(path, "read", systemReason(errno));
  m_bufOffset = offset;
  m_lineNumber = lineNumber - 1;
  m_buf = ReadBuffer(firstBufferSize(m_size, offset, kMaxLineBytes + kChunk));
}

LineReader::~LineReader() = default;

bool LineReader::fill() {
  if (m_eof) return false;
  if (m_begin > 0) {
    std::memmove(m_buf.data(), m_buf.data() + m_begin, m_end - m_begin);
    m_bufOffset += m_begin;
    m_end -= m_begin;
    m_begin = 0;
  }
  // The buffer was sized for the file as it was when opened; it grows only when full, or by a
  // whole chunk once the file has grown past that size.
  const bool grown = m_bufOffset + m_end > m_size;
  const std::size_t room = m_buf.makeRoom(m_end, grown ? kChunk : 1, kMaxLineBytes + kChunk);
  const std::size_t n = readSome(m_fd, m_buf.data() + m_end, room, m_path);
  if (n == 0) {
    m_eof = true;
    return false;
  }
  m_end += n;
  if (m_progress) m_progress(m_bufOffset + m_end, m_size);
  return true;
}

bool LineReader::next(std::string_view& line) {
  for (;;) {
    const char* base = m_buf.data();
    const auto* lf = static_cast<const char*>(std::memchr(base + m_begin, '\n', m_end - m_begin));
    if (lf != nullptr) {
      line = lineText(base + m_begin, static_cast<std::size_t>(lf - (base + m_begin)), true);
      m_lineOffset = m_bufOffset + m_begin;
      m_begin += static_cast<std::size_t>(lf - (base + m_begin)) + 1;
      ++m_lineNumber;
      return true;
    }
    if (m_end - m_begin >= kMaxLineBytes) break;  // an overlong line: keep its head, skip the rest
    if (!fill()) {
      if (m_begin == m_end) return false;
      line = std::string_view(m_buf.data() + m_begin, m_end - m_begin);
      m_lineOffset = m_bufOffset + m_begin;
      m_begin = m_end;
      ++m_lineNumber;
      return true;
    }
  }
  m_longLine.assign(m_buf.data() + m_begin, kMaxLineBytes);
  m_lineOffset = m_bufOffset + m_begin;
  ++m_lineNumber;
  m_begin = m_end;
  while (fill()) {
    const auto* lf = static_cast<const char*>(std::memchr(m_buf.data(), '\n', m_end));
    if (lf != nullptr) {
      m_begin = static_cast<std::size_t>(lf - m_buf.data()) + 1;
      break;
    }
    m_begin = m_end;
  }
  line = m_longLine;
  return true;
}

std::string_view LineReader::nextOrEmpty() {
  std::string_view line;
  return next(line) ? line : std::string_view();
}

}  // namespace kestrova
