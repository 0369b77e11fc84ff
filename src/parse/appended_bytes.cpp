/*
 * Reopens the file by its path on each call and resumes at the stored offset, feeding the scanner
 * piece by piece.
 */
#include "parse/appended_bytes.h"

#include <unistd.h>

#include <cerrno>

#include "parse/errors.h"
#include "parse/file_io.h"

namespace kestrova {

namespace {

constexpr std::size_t kChunk = 256 << 10;

}  // namespace

std::uint64_t AppendedBytes::readInto(LineScanner& scanner, const FoundFn& found,
                                      std::uint64_t maxBytes) {
  std::uint64_t size = 0;
  const int fd = openForReading(m_path, size);
  FdCloser closer(fd);
  // The buffer is made on the first call and kept for later ones.
  if (m_buf.size() == 0) m_buf = ReadBuffer(firstBufferSize(size, m_offset, kChunk));
  std::uint64_t read = 0;
  for (;;) {
    const std::size_t n = readAt(fd, m_buf.data(), m_buf.size(), m_offset, m_path);
    if (n == 0) break;
    // Advanced before the feed, so bytes already handed to the scanner are not read again.
    m_offset += n;
    read += n;
    scanner.feed(std::string_view(m_buf.data(), n), found);
    if (n < m_buf.size()) break;  // the end of the file as it is now
    if (read >= maxBytes) break;
    m_buf.makeRoom(0, kChunk, kChunk);
  }
  return read;
}

}  // namespace kestrova
