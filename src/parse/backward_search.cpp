#include "parse/backward_search.h"

#include <string.h>  // memmem, memrchr

#include <algorithm>
#include <cstring>

#include "parse/errors.h"
#include "parse/file_io.h"

namespace kestrova {

namespace {

// The walk reads windows of 64 KiB: a cycle of an optimisation log is a few kilobytes to a few
// hundred, so the last table is usually within the first window or two.
constexpr std::size_t kWindow = 64 << 10;

const char* find(const char* p, std::size_t n, std::string_view needle) {
  return static_cast<const char*>(::memmem(p, n, needle.data(), needle.size()));
}

}  // namespace

BackwardLineSearch::BackwardLineSearch(const std::string& path, std::string_view needle)
    : m_path(path), m_needle(needle), m_fd(openForReading(m_path, m_size)), m_closer(m_fd) {
  m_searchEnd = m_size;
  m_buf = ReadBuffer(static_cast<std::size_t>(std::clamp<std::uint64_t>(m_size, 1, kWindow)));
}

// Reads the window that ends at `end` into m_buf; returns its length.
std::size_t BackwardLineSearch::window(std::uint64_t end) {
  m_bufStart = end > kWindow ? end - kWindow : 0;
  const std::size_t want = static_cast<std::size_t>(end - m_bufStart);
  if (readAt(m_fd, m_buf.data(), want, m_bufStart, m_path) != want)
    throw FileError(m_path, "read", "the file became shorter while it was read");
  return want;
}

bool BackwardLineSearch::previousWhere(FoundLine& line, bool (*accepts)(std::string_view)) {
  while (previous(line))
    if (accepts(line.text)) return true;
  return false;
}

bool BackwardLineSearch::previous(FoundLine& line) {
  while (m_searchEnd >= m_needle.size() && !m_needle.empty()) {
    const std::size_t n = window(m_searchEnd);
    const char* buf = m_buf.data();
    const char* hit = nullptr;
    for (const char* p = buf; (p = find(p, static_cast<std::size_t>(buf + n - p), m_needle)); ++p)
      hit = p;
    if (hit == nullptr) {
      if (m_bufStart == 0) {
        m_searchEnd = 0;
        return false;
      }
      // A find may still end within the first bytes of this window.
      m_searchEnd = m_bufStart + m_needle.size() - 1;
      continue;
    }

    const auto pos = static_cast<std::size_t>(hit - buf);
    const auto* lf0 = static_cast<const char*>(::memrchr(buf, '\n', pos));
    std::uint64_t start = 0;
    if (lf0 != nullptr) {
      start = m_bufStart + static_cast<std::size_t>(lf0 - buf) + 1;
    } else {
      // The line begins before the window: look further back for the LF before it.
      start = m_bufStart;
      while (start > 0) {
        const std::uint64_t from = start > kWindow ? start - kWindow : 0;
        m_longLine.resize(static_cast<std::size_t>(start - from));
        readAt(m_fd, m_longLine.data(), m_longLine.size(), from, m_path);
        const auto* lf =
            static_cast<const char*>(::memrchr(m_longLine.data(), '\n', m_longLine.size()));
        if (lf != nullptr) {
          start = from + static_cast<std::size_t>(lf - m_longLine.data()) + 1;
          break;
        }
        start = from;
      }
    }
    m_searchEnd = start;

    const auto* lf1 = static_cast<const char*>(std::memchr(hit, '\n', n - pos));
    std::string_view text;
    if (start >= m_bufStart && lf1 != nullptr) {
      const auto from = static_cast<std::size_t>(start - m_bufStart);
      text = lineText(buf + from, static_cast<std::size_t>(lf1 - buf) - from, true);
    } else {
      // The line reaches beyond the window: read its head again from the file.
      m_longLine.resize(std::min<std::uint64_t>(kMaxLineBytes + 1, m_size - start));
      const std::size_t got = readAt(m_fd, m_longLine.data(), m_longLine.size(), start, m_path);
      const auto* lf = static_cast<const char*>(std::memchr(m_longLine.data(), '\n', got));
      const std::size_t len =
          lf != nullptr ? static_cast<std::size_t>(lf - m_longLine.data()) : got;
      text = lineText(m_longLine.data(), len, lf != nullptr);
    }
    if (text.find(m_needle) == std::string_view::npos) continue;  // only beyond the kept head
    line = FoundLine{0, start, text, 0};
    return true;
  }
  return false;
}

}  // namespace kestrova
