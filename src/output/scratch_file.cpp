/*
 * Keeps output in a temporary file without a name until it is copied into an AtomicFile. Writes
 * gather in memory and reach the descriptor in pieces of at least 64 KiB; copyTo() flushes the
 * rest, then reads the file from its start. Committing the target stays with the caller.
 */
#include "output/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "parse/errors.h"
#include "parse/file_io.h"

namespace kestrova {

namespace {

constexpr std::size_t kFlushBytes = 64 << 10;

// The system's temporary folder; /tmp when TMPDIR names none.
std::string temporaryFolder() {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::temp_directory_path(ec);
  return ec ? std::string("/tmp") : p.string();
}

}  // namespace

ScratchFile::ScratchFile() : m_folder(temporaryFolder()) {
#ifdef O_TMPFILE
  m_fd = ::open(m_folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
  // Also taken where O_TMPFILE is not defined, as m_fd then still has its initial -1.
  if (m_fd < 0) {
    // Folders whose file system has no unnamed files: a named one, removed at once.
    std::string pattern = m_folder + "/kestrova-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_fd = ::mkstemp(name.data());
    if (m_fd < 0) throw FileError(m_folder, "write a temporary file in", systemReason(errno));
    ::unlink(name.data());
  }
}

ScratchFile::~ScratchFile() {
  if (m_fd >= 0) ::close(m_fd);
}

void ScratchFile::write(std::string_view bytes) {
  m_pending.append(bytes);
  if (m_pending.size() >= kFlushBytes) flush();
}

void ScratchFile::flush() {
  if (const int e = writeAll(m_fd, m_pending.data(), m_pending.size()))
    throw FileError(m_folder, "write a temporary file in", systemReason(e));
  m_pending.clear();
}

void ScratchFile::copyTo(AtomicFile& to) {
  // Bytes still in memory would otherwise be missing from the copy.
  flush();
  std::vector<char> buf(kFlushBytes);
  for (off_t at = 0;;) {
    // pread() leaves the descriptor's own position at the end, so later writes still append and
    // another copyTo() starts again from byte 0.
    const ssize_t n = ::pread(m_fd, buf.data(), buf.size(), at);
    if (n < 0) {
      // A signal interrupted the read before it gave any bytes; the same offset is tried again.
      if (errno == EINTR) continue;
      throw FileError(m_folder, "read a temporary file in", systemReason(errno));
    }
    if (n == 0) return;
    to.write(std::string_view(buf.data(), static_cast<std::size_t>(n)));
    at += n;
  }
}

}  // namespace kestrova
