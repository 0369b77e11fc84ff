/*
 * Tells a file's compression from its leading bytes and decompresses it piece by piece through
 * libarchive. Both stream constructors end in start(), which needs m_compression to be set already
 * and moves the archive to its first entry; read() then draws that entry's data until it returns
 * 0. Errors libarchive reports while opening or reading become a FileError through damaged().
 */
#include "parse/compressed_input.h"

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "parse/errors.h"
#include "parse/file_io.h"

namespace kestrova {

Compression compressionOf(std::string_view head) {
  const auto starts = [head](std::string_view magic) { return head.starts_with(magic); };
  if (starts("\x1f\x8b")) return Compression::Gzip;
  // The fourth byte must be a digit from 1 to 9: "BZh9" is taken as bzip2, while "BZh0" or a bare
  // "BZh" is not.
  if (starts("BZh") && head.size() >= 4 && head[3] >= '1' && head[3] <= '9')
    return Compression::Bzip2;
  // The length 6 is given because the signature ends in a NUL byte, which a view made from a plain
  // C string would drop. The literal is split so that the 7 is not read as part of the hex escape.
  if (starts(std::string_view("\xfd"
                              "7zXZ\0",
                              6)))
    return Compression::Xz;
  if (starts("\x28\xb5\x2f\xfd")) return Compression::Zstd;
  return Compression::None;
}

std::string_view compressionName(Compression c) {
  switch (c) {
    case Compression::None:
      return "";
    case Compression::Gzip:
      return "gzip";
    case Compression::Bzip2:
      return "bzip2";
    case Compression::Xz:
      return "xz";
    case Compression::Zstd:
      return "zstd";
  }
  return "";
}

Compression compressionOfFile(const std::string& path) {
  // Opened plainly: openForReading itself asks this of the files it opens.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError(path, "open", systemReason(errno));
  const FdCloser closer(fd);
  // Eight bytes cover the longest signature, the six of xz; for a shorter file only the n bytes
  // actually read are examined.
  char head[8];
  const std::size_t n = readAt(fd, head, sizeof head, 0, path);
  return compressionOf(std::string_view(head, n));
}

// libarchive reads the four formats through Debian's zlib, libbz2, liblzma and libzstd; the
// "raw" format hands over the decompressed bytes as they are.
struct DecompressedStream::Archive {
  // Null when libarchive cannot allocate it, which start() tests before using it.
  archive* a = archive_read_new();
  bool ended = false;
  ~Archive() { archive_read_free(a); }
};

DecompressedStream::DecompressedStream(const std::string& path)
    : m_path(path), m_archive(std::make_unique<Archive>()) {
  m_ownFd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (m_ownFd < 0) throw FileError(m_path, "open", systemReason(errno));
  try {
    char head[8];
    const std::size_t n = readAt(m_ownFd, head, sizeof head, 0, path);
    m_compression = compressionOf(std::string_view(head, n));
    start(m_ownFd);
  } catch (...) {
    // No destructor runs for a stream whose constructor throws.
    ::close(m_ownFd);
    throw;
  }
}

DecompressedStream::DecompressedStream(int fd, const std::string& path, Compression compression)
    : m_path(path), m_compression(compression), m_archive(std::make_unique<Archive>()) {
  start(fd);
}

void DecompressedStream::start(int fd) {
  // Refused up front, because the raw format would otherwise accept plain bytes and pass them
  // through unchanged.
  if (m_compression == Compression::None)
    throw FileError(m_path, "decompress", "it is not compressed in a known way");
  archive* a = m_archive->a;
  if (a == nullptr) throw FileError(m_path, "decompress", "out of memory");
  archive_read_support_filter_gzip(a);
  archive_read_support_filter_bzip2(a);
  archive_read_support_filter_xz(a);
  archive_read_support_filter_zstd(a);
  archive_read_support_format_raw(a);
  archive_entry* entry = nullptr;
  // The file is read in blocks of 1 MiB. The raw format presents the data as a single entry, whose
  // header must be read before archive_read_data can deliver its bytes.
  if (archive_read_open_fd(a, fd, 1 << 20) != ARCHIVE_OK ||
      archive_read_next_header(a, &entry) != ARCHIVE_OK) {
    throw damaged();
  }
}

DecompressedStream::~DecompressedStream() {
  // libarchive reads the descriptor and leaves it open.
  m_archive.reset();
  // Still -1 when the caller supplied the descriptor, which then stays open.
  if (m_ownFd >= 0) ::close(m_ownFd);
}

FileError DecompressedStream::damaged() const {
  const char* why = archive_error_string(m_archive->a);
  std::string reason = why ? why : "no reason given";
  while (reason.find("  ") != std::string::npos) reason.erase(reason.find("  "), 1);
  return FileError(m_path, "read",
                   "its " + std::string(compressionName(m_compression)) +
                       " data is corrupt or cut short (" + reason + ")");
}

std::size_t DecompressedStream::read(char* into, std::size_t room) {
  // A room of 0 also returns 0 but does not set ended, so a later call with room still gets data.
  if (m_archive->ended || room == 0) return 0;
  const la_ssize_t n = archive_read_data(m_archive->a, into, room);
  if (n < 0) throw damaged();
  if (n == 0) m_archive->ended = true;
  return static_cast<std::size_t>(n);
}

}  // namespace kestrova
