#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kestrova {

// The few system calls the readers share. Each throws FileError naming the path and the system's
// reason.

// Opens a file for reading and gives its size in bytes; a folder is refused. A compressed file
// (gzip, bzip2, xz, zstd, recognised by its first bytes) is opened as its decompressed bytes, and
// `size` is theirs.
int openForReading(const std::string& path, std::uint64_t& size);
// The size openForReading gives: a compressed file's decompressed size.
std::uint64_t readableSize(const std::string& path);
// One read() of up to `room` bytes; 0 at the end of the file.
std::size_t readSome(int fd, char* into, std::size_t room, const std::string& path);
// Reads exactly `count` bytes at `offset`, or fewer when the file ends first; returns how many.
std::size_t readAt(int fd, char* into, std::size_t count, std::uint64_t offset,
                   const std::string& path);

// Writes all the bytes, retrying after interruptions; 0, or the errno of the write that failed.
int writeAll(int fd, const char* bytes, std::size_t count);

// What tells one state of a file from another: its device, inode, size and time of last status
// change (every write changes it, and no user can set it back; the clock behind it may tick only
// every few milliseconds). Equal stamps taken at two moments mean that nothing was written to the
// file in between, so byte offsets recorded at the first moment still point at the same lines.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t changedSeconds = 0;
  std::int64_t changedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

// The file's stamp now, or nullopt when it cannot be looked up.
std::optional<FileStamp> fileStamp(const std::string& path);

// Closes a file descriptor when it goes out of scope.
class FdCloser {
 public:
  explicit FdCloser(int fd) : m_fd(fd) {}
  ~FdCloser();
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

 private:
  int m_fd;
};

}  // namespace kestrova
