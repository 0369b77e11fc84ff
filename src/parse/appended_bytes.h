#pragma once

#include <cstdint>
#include <string>

#include "parse/forward_scan.h"
#include "parse/line_reader.h"

namespace kestrova {

// Reads a file that may still be growing (the log of a running job), one piece at a time: each
// call feeds a LineScanner the bytes appended since the call before, and no byte twice. With a
// pass fed by the scanner, the records after any number of calls are those of one pass over what
// the file held at the last call (less a last line still without its end).
class AppendedBytes {
 public:
  explicit AppendedBytes(std::string path) : m_path(std::move(path)) {}

  // Reads from where the last call stopped to the end of the file now, or `maxBytes` of it (a
  // little more: whole pieces are read), so that a reader on a worker thread can stop between
  // pieces of a large log; returns how many bytes. Throws FileError when the file cannot be
  // opened or read.
  std::uint64_t readInto(LineScanner& scanner, const FoundFn& found,
                         std::uint64_t maxBytes = UINT64_MAX);

  // Bytes read so far.
  std::uint64_t offset() const { return m_offset; }
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
  std::uint64_t m_offset = 0;
  ReadBuffer m_buf;
};

}  // namespace kestrova
