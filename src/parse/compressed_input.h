#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "parse/errors.h"

namespace kestrova {

// Logs kept compressed, recognised by their first bytes (not by their names): gzip, bzip2, xz and
// zstd.
enum class Compression { None, Gzip, Bzip2, Xz, Zstd };

// What the first bytes of a file (at least 6 of them, when the file has them) say it is.
Compression compressionOf(std::string_view head);
std::string_view compressionName(Compression c);  // "gzip", ...; "" for None

// The compression of the file at `path`, from its first bytes. Throws FileError when it cannot be
// opened or read.
Compression compressionOfFile(const std::string& path);

// The bytes a compressed file holds, decompressed, a piece at a time. Corrupt data, or data cut
// short before the compressed stream ends, is a FileError naming the file: never a silent partial
// result.
class DecompressedStream {
 public:
  // Throws FileError when the file cannot be opened or is not compressed in a known way.
  explicit DecompressedStream(const std::string& path);
  // The data of `fd` (open on `path`, at its start, compressed as `compression` says), which
  // stays open and is the caller's: the file the caller looked at is the very one decompressed.
  DecompressedStream(int fd, const std::string& path, Compression compression);
  ~DecompressedStream();
  DecompressedStream(const DecompressedStream&) = delete;
  DecompressedStream& operator=(const DecompressedStream&) = delete;

  // Up to `room` bytes into `into`; 0 at the end of the data. Throws FileError.
  std::size_t read(char* into, std::size_t room);
  Compression compression() const { return m_compression; }

 private:
  struct Archive;
  // Opens the archive reading on `fd`.
  void start(int fd);
  // The error of data libarchive could not decompress, with its reason.
  FileError damaged() const;
  std::string m_path;
  Compression m_compression = Compression::None;
  std::unique_ptr<Archive> m_archive;
  int m_ownFd = -1;  // opened by the stream itself, from a path
};

}  // namespace kestrova
