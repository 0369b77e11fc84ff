#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "parse/forward_scan.h"
#include "parse/line_reader.h"

namespace kestrova {

// Walks back from the end of a file over the lines that hold `needle`, latest first. Meant for
// "the last table of the log": the walk usually reads only the file's last few kilobytes, so its
// cost does not grow with the log. It does not count the lines before what it finds: a found
// line's number is 0, and a reader that needs one (for a message) asks lineNumberAt, which counts
// then. The file is read as it was when opened: lines a running job appends afterwards are not
// seen.
class BackwardLineSearch {
 public:
  // Opens the file; throws FileError.
  BackwardLineSearch(const std::string& path, std::string_view needle);
  BackwardLineSearch(const BackwardLineSearch&) = delete;
  BackwardLineSearch& operator=(const BackwardLineSearch&) = delete;

  // Size in bytes of the file when it was opened.
  std::uint64_t size() const { return m_size; }

  // The nearest line before the last one returned (at first: the end of the file) that holds the
  // needle, or false when there is none. Throws FileError on a read error.
  bool previous(FoundLine& line);
  // The same, passing over the lines that hold the needle but fail `accepts` (a heading's text
  // found inside another line, say).
  bool previousWhere(FoundLine& line, bool (*accepts)(std::string_view));

 private:
  std::size_t window(std::uint64_t end);

  std::string m_path;
  std::string m_needle;
  std::uint64_t m_size = 0;
  int m_fd;
  FdCloser m_closer;
  std::uint64_t m_searchEnd = 0;  // a find must end at or before this offset
  ReadBuffer m_buf;
  std::uint64_t m_bufStart = 0;  // file offset of m_buf[0]
  std::string m_longLine;
};

}  // namespace kestrova
