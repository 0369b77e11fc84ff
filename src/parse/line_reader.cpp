#include "parse/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "parse/errors.h"

namespace kestrova {

namespace {

// Large reads keep the number of system calls low; the buffer holds one chunk beside the longest
// line the reader keeps.
constexpr std::size_t kChunk = 1 << 20;
// A small file gets a buffer of its own size (at least this many bytes) rather than the full one:
// opening a file of a few kilobytes should not cost two mebibytes of fresh memory.
constexpr std::size_t kSmallBuffer = 1 << 16;

int openForReading(const std::string& path, std::uint64_t& size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError(path, "open", systemReason(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    throw FileError(path, "open", systemReason(e));
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw FileError(path, "open", "it is a folder, not a file");
  }
  size = static_cast<std::uint64_t>(st.st_size);
  return fd;
}

std::size_t readSome(int fd, char* into, std::size_t room, const std::string& path) {
  for (;;) {
    const ssize_t n = ::read(fd, into, room);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) throw FileError(path, "read", systemReason(errno));
  }
}

}  // namespace

LineReader::LineReader(const std::string& path, ProgressFn progress)
    : m_path(path), m_progress(std::move(progress)) {
  open();
}

LineReader::LineReader(const std::string& path, std::uint64_t offset, std::int64_t lineNumber,
                       ProgressFn progress)
    : m_path(path), m_progress(std::move(progress)) {
  open();
  if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
    const int e = errno;
    ::close(m_fd);
    throw FileError(path, "read", systemReason(e));
  }
  m_bufOffset = offset;
  m_lineNumber = lineNumber - 1;
}

LineReader::~LineReader() {
  if (m_fd >= 0) ::close(m_fd);
}

void LineReader::open() {
  m_fd = openForReading(m_path, m_size);
  const std::uint64_t wanted = std::max<std::uint64_t>(kSmallBuffer, m_size + 1);
  growBuffer(static_cast<std::size_t>(std::min<std::uint64_t>(kMaxLineBytes + kChunk, wanted)));
}

void LineReader::growBuffer(std::size_t size) {
  auto bigger = std::make_unique_for_overwrite<char[]>(size);
  if (m_end > 0) std::memcpy(bigger.get(), m_buf.get(), m_end);
  m_buf = std::move(bigger);
  m_bufSize = size;
}

bool LineReader::fill() {
  if (m_eof) return false;
  if (m_begin > 0) {
    std::memmove(m_buf.get(), m_buf.get() + m_begin, m_end - m_begin);
    m_bufOffset += m_begin;
    m_end -= m_begin;
    m_begin = 0;
  }
  // The file has grown beyond the size it had when opened: take the full buffer.
  if (m_end == m_bufSize) growBuffer(kMaxLineBytes + kChunk);
  const std::size_t n = readSome(m_fd, m_buf.get() + m_end, m_bufSize - m_end, m_path);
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
    const char* base = m_buf.get();
    const auto* lf = static_cast<const char*>(std::memchr(base + m_begin, '\n', m_end - m_begin));
    if (lf != nullptr) {
      std::size_t len = static_cast<std::size_t>(lf - (base + m_begin));
      if (len > 0 && base[m_begin + len - 1] == '\r') --len;
      line = std::string_view(base + m_begin, std::min(len, kMaxLineBytes));
      m_lineOffset = m_bufOffset + m_begin;
      m_begin += static_cast<std::size_t>(lf - (base + m_begin)) + 1;
      ++m_lineNumber;
      return true;
    }
    if (m_end - m_begin >= kMaxLineBytes) break;  // an overlong line: keep its head, skip the rest
    if (!fill()) {
      if (m_begin == m_end) return false;
      line = std::string_view(m_buf.get() + m_begin, m_end - m_begin);
      m_lineOffset = m_bufOffset + m_begin;
      m_begin = m_end;
      ++m_lineNumber;
      return true;
    }
  }
  m_longLine.assign(m_buf.get() + m_begin, kMaxLineBytes);
  m_lineOffset = m_bufOffset + m_begin;
  ++m_lineNumber;
  m_begin = m_end;
  while (fill()) {
    const auto* lf = static_cast<const char*>(std::memchr(m_buf.get(), '\n', m_end));
    if (lf != nullptr) {
      m_begin = static_cast<std::size_t>(lf - m_buf.get()) + 1;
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

std::int64_t countLines(const std::string& path, ProgressFn progress) {
  std::uint64_t size = 0;
  const int fd = openForReading(path, size);
  std::vector<char> buf(static_cast<std::size_t>(
      std::min<std::uint64_t>(kChunk, std::max<std::uint64_t>(kSmallBuffer, size + 1))));
  std::int64_t count = 0;
  std::uint64_t done = 0;
  char last = '\n';
  try {
    for (;;) {
      const std::size_t n = readSome(fd, buf.data(), buf.size(), path);
      if (n == 0) break;
      const char* p = buf.data();
      const char* end = p + n;
      while ((p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr) {
        ++count;
        ++p;
      }
      last = buf[n - 1];
      done += n;
      if (progress) progress(done, size);
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  if (last != '\n') ++count;  // a last line without a line feed is a line
  return count;
}

}  // namespace kestrova
