#include "parse/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string_view>
#include <vector>

#include "parse/compressed_input.h"
#include "parse/errors.h"

namespace kestrova {

namespace {

// A compressed file's bytes, decompressed once into a file of their own without a name (in
// TMPDIR, or /tmp): the readers then read it as they read a plain file, from its start, from its
// end or at any offset, and say the compressed file's name in their messages. The few last ones
// are kept while the compressed file stays the same, so that a command that opens its file more
// than once (and a window that reads it again) decompresses it once.
struct Decompressed {
  FileStamp stamp;
  int fd = -1;
};
std::mutex g_decompressedMutex;
std::deque<Decompressed> g_decompressed;
constexpr std::size_t kDecompressedKept = 4;

FileStamp stampOf(const struct stat& st) {
  return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::uint64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_ctim.tv_sec),
                   static_cast<std::int64_t>(st.st_ctim.tv_nsec)};
}

// A reading of its own (its own offset) of the kept file.
int reopen(int fd, const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const int again = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
  if (again < 0) throw FileError(path, "read", systemReason(errno));
  return again;
}

// The decompressed data of `compressed` (open on `path`, described by `st`), as a file
// descriptor of its own.
int decompressedFile(int compressed, const std::string& path, const struct stat& st,
                     Compression compression) {
  const FileStamp stamp = stampOf(st);
  {
    const std::lock_guard lock(g_decompressedMutex);
    for (const Decompressed& d : g_decompressed)
      if (d.stamp == stamp) return reopen(d.fd, path);
  }
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  int out = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (out < 0) {
    // A file system without unnamed files: a named one, removed at once.
    std::string name = folder + "/kestrova-XXXXXX";
    out = ::mkostemp(name.data(), O_CLOEXEC);
    if (out < 0) throw FileError(path, "decompress into " + folder, systemReason(errno));
    ::unlink(name.c_str());
  }
  try {
    DecompressedStream in(compressed, path, compression);
    std::vector<char> buf(1 << 20);
    while (const std::size_t n = in.read(buf.data(), buf.size())) {
      if (const int e = writeAll(out, buf.data(), n))
        throw FileError(path, "decompress into " + folder, systemReason(e));
    }
  } catch (...) {
    ::close(out);
    throw;
  }
  const int fd = reopen(out, path);
  const std::lock_guard lock(g_decompressedMutex);
  g_decompressed.push_back({stamp, out});
  if (g_decompressed.size() > kDecompressedKept) {
    ::close(g_decompressed.front().fd);
    g_decompressed.pop_front();
  }
  return fd;
}

}  // namespace

int openForReading(const std::string& path, std::uint64_t& size) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
  // Only a plain file is looked at: the first bytes of a pipe would be taken from its reader.
  if (S_ISREG(st.st_mode) && st.st_size >= 4) {
    char head[8];
    const ssize_t n = ::pread(fd, head, sizeof head, 0);
    const Compression compression =
        n > 0 ? compressionOf(std::string_view(head, static_cast<std::size_t>(n)))
              : Compression::None;
    if (compression != Compression::None) {
      const int compressed = fd;
      try {
        fd = decompressedFile(compressed, path, st, compression);
      } catch (...) {
        ::close(compressed);
        throw;
      }
      ::close(compressed);
      if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        throw FileError(path, "read", systemReason(e));
      }
    }
  }
  size = static_cast<std::uint64_t>(st.st_size);
  return fd;
}

std::uint64_t readableSize(const std::string& path) {
  std::uint64_t size = 0;
  const FdCloser closer(openForReading(path, size));
  return size;
}

std::size_t readSome(int fd, char* into, std::size_t room, const std::string& path) {
  for (;;) {
    const ssize_t n = ::read(fd, into, room);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) throw FileError(path, "read", systemReason(errno));
  }
}

int writeAll(int fd, const char* bytes, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

std::size_t readAt(int fd, char* into, std::size_t count, std::uint64_t offset,
                   const std::string& path) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd, into + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(path, "read", systemReason(errno));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::optional<FileStamp> fileStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return stampOf(st);
}

FdCloser::~FdCloser() {
  if (m_fd >= 0) ::close(m_fd);
}

}  // namespace kestrova
