#include "parse/line_scan.h"

#include <string.h>  // memmem, memrchr
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "parse/errors.h"
#include "parse/file_io.h"
#include "parse/read_ahead.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <immintrin.h>
#define KESTROVA_SSE2 1
#endif

namespace kestrova {

namespace {

// Reads of 256 KiB keep the data in the processor's cache between the copy out of the page cache
// and the search through it, at a few thousand system calls per gigabyte.
constexpr std::size_t kScanChunk = 256 << 10;
// The backward walk reads windows of 64 KiB: a cycle of an optimisation log is a few kilobytes to
// a few hundred, so the last table is usually within the first window or two.
constexpr std::size_t kWindow = 64 << 10;

#ifdef KESTROVA_SSE2
bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

struct CountedFile {
  std::uint64_t bytes = 0;
  std::int64_t newlines = 0;
  char last = '\n';
  std::int64_t lines() const { return newlines + (bytes > 0 && last != '\n' ? 1 : 0); }
};

// Reads the open file from its current position to its end, counting LF bytes.
CountedFile countToEnd(int fd, const std::string& path, std::uint64_t size,
                       const ProgressFn& progress) {
  ReadAhead chunks(fd, path, size, false);
  CountedFile c;
  for (std::string_view chunk = chunks.next(); !chunk.empty(); chunk = chunks.next()) {
    c.newlines += static_cast<std::int64_t>(countNewlines(chunk.data(), chunk.size()));
    c.last = chunk.back();
    c.bytes += chunk.size();
    if (progress) progress(c.bytes, size);
  }
  return c;
}

const char* find(const char* p, std::size_t n, std::string_view needle) {
  return static_cast<const char*>(::memmem(p, n, needle.data(), needle.size()));
}

// The text LineReader returns for a line: without the CR before its LF, at most kMaxLineBytes.
std::string_view lineText(const char* begin, std::size_t lengthToLf, bool endsWithLf) {
  std::size_t len = lengthToLf;
  if (endsWithLf && len > 0 && begin[len - 1] == '\r') --len;
  return {begin, std::min(len, LineReader::kMaxLineBytes)};
}

// Index of the first needle, in list order, that the text holds; needles.size() when none.
std::size_t firstHeld(std::string_view text, std::initializer_list<std::string_view> needles) {
  std::size_t i = 0;
  for (std::string_view n : needles) {
    if (text.find(n) != std::string_view::npos) return i;
    ++i;
  }
  return i;
}

// Finds the earliest place where any of a few fixed texts begins. A block of positions at a time
// is tested for each text's first and last byte, and only where both match is the whole text
// compared, so each text costs a fraction of a second per gigabyte. Processors with AVX2 test 32
// positions at a time, others 16.
class NeedleSearch {
 public:
  explicit NeedleSearch(std::initializer_list<std::string_view> needles) {
    for (std::string_view n : needles) {
      if (n.empty()) {
        m_hasEmpty = true;
        continue;
      }
      m_needles.push_back(n);
      m_reach = std::max(m_reach, n.size() - 1);
    }
#ifdef KESTROVA_SSE2
    m_avx2 = hasAvx2() && m_needles.size() <= kAvx2Needles;
#endif
  }

  // The earliest position in [p, end) where a needle lies wholly before `end`, or nullptr.
  // Counts the LF bytes it passes on the way into `lfs`, up to `countedTo`: for a gigabyte of log
  // that saves a second pass over the bytes just to count its lines. The caller counts the rest.
  const char* next(const char* p, const char* end, std::size_t& lfs,
                   const char*& countedTo) const {
    countedTo = p;
    if (m_hasEmpty) return p < end ? p : nullptr;
    if (m_needles.empty()) return nullptr;
#ifdef KESTROVA_SSE2
    if (m_avx2) {
      const char* hit = blocksAvx2Dispatch(p, end, lfs);
      countedTo = p;
      if (hit != nullptr) return hit;
    } else if (const char* hit = blocksSse2(p, end)) {
      return hit;
    }
#endif
    for (; p < end; ++p)
      if (holdsNeedleAt(p, end)) return p;
    return nullptr;
  }

 private:
  bool holdsNeedleAt(const char* at, const char* end) const {
    for (std::string_view n : m_needles)
      if (static_cast<std::size_t>(end - at) >= n.size() && *at == n.front() &&
          std::memcmp(at, n.data(), n.size()) == 0)
        return true;
    return false;
  }

  // The first find among the candidate bits of a block at p, or nullptr.
  const char* verify(std::uint32_t candidates, const char* p, const char* end) const {
    for (; candidates != 0; candidates &= candidates - 1) {
      const char* at = p + __builtin_ctz(candidates);
      if (holdsNeedleAt(at, end)) return at;
    }
    return nullptr;
  }

#ifdef KESTROVA_SSE2
  static constexpr std::size_t kAvx2Needles = 8;

  // Both test whole blocks while a block and the longest needle fit before `end`; they return
  // the first find, or nullptr with p moved to where the blocks stopped.
  const char* blocksSse2(const char*& p, const char* end) const {
    while (end - p >= static_cast<std::ptrdiff_t>(16 + m_reach)) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      std::uint32_t candidates = 0;
      for (std::string_view n : m_needles) {
        const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n.size() - 1));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(n.front())),
                                           _mm_cmpeq_epi8(last, _mm_set1_epi8(n.back())));
        candidates |= static_cast<std::uint32_t>(_mm_movemask_epi8(both));
      }
      if (const char* hit = verify(candidates, p, end)) return hit;
      p += 16;
    }
    return nullptr;
  }

  // The usual searches have one to four texts: for them the loop is compiled with the count
  // fixed, so that the texts' bytes and offsets stay in registers.
  const char* blocksAvx2Dispatch(const char*& p, const char* end, std::size_t& lfs) const {
    switch (m_needles.size()) {
      case 1:
        return blocksAvx2Fixed<1>(p, end, lfs);
      case 2:
        return blocksAvx2Fixed<2>(p, end, lfs);
      case 3:
        return blocksAvx2Fixed<3>(p, end, lfs);
      case 4:
        return blocksAvx2Fixed<4>(p, end, lfs);
      default:
        return blocksAvx2(p, end, lfs);
    }
  }

  template <std::size_t N>
  __attribute__((target("avx2"))) const char* blocksAvx2Fixed(const char*& p, const char* end,
                                                              std::size_t& lfs) const {
    __m256i firsts[N];
    __m256i lasts[N];
    std::size_t offsets[N];
    for (std::size_t i = 0; i < N; ++i) {
      firsts[i] = _mm256_set1_epi8(m_needles[i].front());
      lasts[i] = _mm256_set1_epi8(m_needles[i].back());
      offsets[i] = m_needles[i].size() - 1;
    }
    const __m256i lf = _mm256_set1_epi8('\n');
    const auto room = static_cast<std::ptrdiff_t>(32 + m_reach);
    while (end - p >= room) {
      const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      __m256i any = _mm256_setzero_si256();
      for (std::size_t i = 0; i < N; ++i) {
        const __m256i last = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + offsets[i]));
        any = _mm256_or_si256(any, _mm256_and_si256(_mm256_cmpeq_epi8(block, firsts[i]),
                                                    _mm256_cmpeq_epi8(last, lasts[i])));
      }
      const auto candidates = static_cast<std::uint32_t>(_mm256_movemask_epi8(any));
      if (candidates != 0) {
        if (const char* hit = verify(candidates, p, end)) return hit;
      }
      lfs += static_cast<std::size_t>(__builtin_popcount(
          static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, lf)))));
      p += 32;
    }
    return nullptr;
  }

  __attribute__((target("avx2"))) const char* blocksAvx2(const char*& p, const char* end,
                                                         std::size_t& lfs) const {
    const __m256i lf = _mm256_set1_epi8('\n');
    __m256i firsts[kAvx2Needles];
    __m256i lasts[kAvx2Needles];
    const std::size_t count = m_needles.size();
    for (std::size_t i = 0; i < count; ++i) {
      firsts[i] = _mm256_set1_epi8(m_needles[i].front());
      lasts[i] = _mm256_set1_epi8(m_needles[i].back());
    }
    while (end - p >= static_cast<std::ptrdiff_t>(32 + m_reach)) {
      const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      __m256i any = _mm256_setzero_si256();
      for (std::size_t i = 0; i < count; ++i) {
        const __m256i last =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + m_needles[i].size() - 1));
        any = _mm256_or_si256(any, _mm256_and_si256(_mm256_cmpeq_epi8(block, firsts[i]),
                                                    _mm256_cmpeq_epi8(last, lasts[i])));
      }
      const auto candidates = static_cast<std::uint32_t>(_mm256_movemask_epi8(any));
      if (const char* hit = verify(candidates, p, end)) return hit;
      lfs += static_cast<std::size_t>(__builtin_popcount(
          static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, lf)))));
      p += 32;
    }
    return nullptr;
  }

  bool m_avx2 = false;
#endif

  std::vector<std::string_view> m_needles;
  std::size_t m_reach = 0;  // longest needle less one byte
  bool m_hasEmpty = false;
};

// Forward scan state over one buffer of whole lines.
class ForwardScan {
 public:
  ForwardScan(std::initializer_list<std::string_view> needles,
              const std::function<void(const FoundLine&)>& found)
      : m_needles(needles), m_search(needles), m_found(found) {}

  // Hands over the lines of buf[0, end) that hold a needle. buf[0] starts a line; every line in
  // the region ends with LF except, when `lastHasLf` is false, the last.
  void region(const char* buf, std::size_t end, std::uint64_t offset, bool lastHasLf) {
    std::size_t cursor = 0;  // a line start; finds before it are used up, its lines counted
    while (cursor < end) {
      std::size_t passed = 0;  // LF bytes the search counted from cursor to countedTo
      const char* countedTo = nullptr;
      const char* hit = m_search.next(buf + cursor, buf + end, passed, countedTo);
      const auto counted = static_cast<std::size_t>(countedTo - buf);
      if (hit == nullptr) {
        m_lines += static_cast<std::int64_t>(passed + countNewlines(countedTo, end - counted));
        return;
      }
      const std::size_t pos = static_cast<std::size_t>(hit - buf);
      const auto* lf0 = static_cast<const char*>(::memrchr(buf + cursor, '\n', pos - cursor));
      const std::size_t start = lf0 != nullptr ? static_cast<std::size_t>(lf0 - buf) + 1 : cursor;
      const auto* lf1 = static_cast<const char*>(std::memchr(hit, '\n', end - pos));
      const std::size_t stop = lf1 != nullptr ? static_cast<std::size_t>(lf1 - buf) : end;
      // The search stopped at the block of the find, which may lie after the line's start but
      // never after an LF before it.
      if (start > counted) passed += countNewlines(countedTo, start - counted);
      m_lines += static_cast<std::int64_t>(passed);
      const std::string_view text =
          lineText(buf + start, stop - start, lf1 != nullptr || lastHasLf);
      const std::size_t which = firstHeld(text, m_needles);
      if (which < m_needles.size()) m_found(FoundLine{m_lines + 1, offset + start, text, which});
      if (lf1 != nullptr) ++m_lines;
      cursor = stop + 1;
    }
  }

  // A line longer than the buffer: only its head is a line's text.
  void overlongHead(const char* head, std::uint64_t offset) {
    const std::string_view text(head, LineReader::kMaxLineBytes);
    const std::size_t which = firstHeld(text, m_needles);
    if (which < m_needles.size()) m_found(FoundLine{m_lines + 1, offset, text, which});
  }

  void addLine() { ++m_lines; }
  std::int64_t lines() const { return m_lines; }

 private:
  std::initializer_list<std::string_view> m_needles;
  NeedleSearch m_search;
  const std::function<void(const FoundLine&)>& m_found;
  std::int64_t m_lines = 0;  // lines before the current position
};

}  // namespace

#ifdef KESTROVA_SSE2
namespace {

// Each 8-bit lane counts at most 255 matches before the lanes are summed.
__attribute__((target("avx2"))) std::size_t countNewlinesAvx2(const char*& p, std::size_t& n) {
  const __m256i lf = _mm256_set1_epi8('\n');
  std::size_t count = 0;
  while (n >= 32) {
    const std::size_t blocks = std::min<std::size_t>(n / 32, 255);
    __m256i acc = _mm256_setzero_si256();
    for (std::size_t i = 0; i < blocks; ++i) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
      acc = _mm256_sub_epi8(acc, _mm256_cmpeq_epi8(v, lf));
    }
    const __m256i sums = _mm256_sad_epu8(acc, _mm256_setzero_si256());
    count +=
        static_cast<std::size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                 _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
    p += 32 * blocks;
    n -= 32 * blocks;
  }
  return count;
}

std::size_t countNewlinesSse2(const char*& p, std::size_t& n) {
  const __m128i lf = _mm_set1_epi8('\n');
  std::size_t count = 0;
  while (n >= 16) {
    const std::size_t blocks = std::min<std::size_t>(n / 16, 255);
    __m128i acc = _mm_setzero_si128();
    for (std::size_t i = 0; i < blocks; ++i) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      acc = _mm_sub_epi8(acc, _mm_cmpeq_epi8(v, lf));
    }
    const __m128i sums = _mm_sad_epu8(acc, _mm_setzero_si128());
    count += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    p += 16 * blocks;
    n -= 16 * blocks;
  }
  return count;
}

}  // namespace
#endif

std::size_t countNewlines(const char* p, std::size_t n) {
  std::size_t count = 0;
#ifdef KESTROVA_SSE2
  if (hasAvx2()) count += countNewlinesAvx2(p, n);
  count += countNewlinesSse2(p, n);
#endif
  for (; n > 0; --n) count += (*p++ == '\n') ? 1 : 0;
  return count;
}

std::int64_t countLines(const std::string& path, ProgressFn progress) {
  std::uint64_t size = 0;
  const int fd = openForReading(path, size);
  FdCloser closer(fd);
  return countToEnd(fd, path, size, progress).lines();
}

std::optional<std::uint64_t> findLineStart(const std::string& path, std::int64_t number,
                                           ProgressFn progress) {
  if (number < 1) return std::nullopt;
  std::uint64_t size = 0;
  const int fd = openForReading(path, size);
  FdCloser closer(fd);
  std::uint64_t offset = 0;                              // of buf[0]
  auto before = static_cast<std::uint64_t>(number - 1);  // line ends still to pass
  ReadBuffer buf(firstBufferSize(size, 0, kScanChunk));
  for (;;) {
    if (offset > size) buf.makeRoom(0, kScanChunk, kScanChunk);  // the file has grown
    const std::size_t n = before == 0 ? 0 : readSome(fd, buf.data(), buf.size(), path);
    if (before == 0 || n == 0) break;
    const std::size_t here = countNewlines(buf.data(), n);
    if (here < before) {
      before -= here;
      offset += n;
      if (progress) progress(offset, size);
      continue;
    }
    const char* p = buf.data();
    for (;; ++p) {
      p = static_cast<const char*>(std::memchr(p, '\n', buf.data() + n - p));
      if (--before == 0) break;
    }
    offset += static_cast<std::uint64_t>(p + 1 - buf.data());
  }
  if (before > 0) return std::nullopt;
  // The line exists when at least one byte follows the line end before it.
  char byte = 0;
  if (readAt(fd, &byte, 1, offset, path) == 0) return std::nullopt;
  return offset;
}

std::int64_t scanLinesContaining(const std::string& path,
                                 std::initializer_list<std::string_view> needles,
                                 const std::function<void(const FoundLine&)>& found,
                                 ProgressFn progress) {
  std::uint64_t size = 0;
  const int fd = openForReading(path, size);
  FdCloser closer(fd);
  ForwardScan scan(needles, found);
  ReadAhead chunks(fd, path, size, true);
  // The whole lines of each chunk are scanned where they lie. A line that runs past the end of a
  // chunk is gathered here, at most its first kMaxLineBytes + 1 bytes: enough to tell an
  // overlong line, whose text is its head, from a line whose CR before the LF is to be dropped.
  constexpr std::size_t kCarryLimit = LineReader::kMaxLineBytes + 1;
  std::string carry;
  bool carrying = false;
  std::uint64_t carryOffset = 0;
  std::uint64_t chunkOffset = 0;  // file offset of the chunk's first byte
  const auto endCarriedLine = [&](bool withLf) {
    if (carry.size() > LineReader::kMaxLineBytes) {
      scan.overlongHead(carry.data(), carryOffset);
      scan.addLine();
    } else {
      if (withLf) carry.push_back('\n');
      scan.region(carry.data(), carry.size(), carryOffset, withLf);
      if (!withLf) scan.addLine();  // a last line without LF is a line
    }
    carry.clear();
    carrying = false;
  };
  for (std::string_view chunk = chunks.next(); !chunk.empty(); chunk = chunks.next()) {
    const char* p = chunk.data();
    const std::size_t n = chunk.size();
    std::size_t pos = 0;  // first byte of the chunk not yet scanned: a line start from here on
    if (carrying) {
      const auto* lf = static_cast<const char*>(std::memchr(p, '\n', n));
      const std::size_t head = lf != nullptr ? static_cast<std::size_t>(lf - p) : n;
      carry.append(p, std::min(head, kCarryLimit - std::min(kCarryLimit, carry.size())));
      if (lf == nullptr) {
        chunkOffset += n;
        if (progress) progress(chunkOffset, size);
        continue;
      }
      endCarriedLine(true);
      pos = head + 1;
    }
    const auto* lastLf = static_cast<const char*>(::memrchr(p + pos, '\n', n - pos));
    if (lastLf != nullptr) {
      const std::size_t complete = static_cast<std::size_t>(lastLf - p) + 1;
      scan.region(p + pos, complete - pos, chunkOffset + pos, true);
      pos = complete;
    }
    if (pos < n) {
      carrying = true;
      carryOffset = chunkOffset + pos;
      carry.assign(p + pos, std::min(n - pos, kCarryLimit));
    }
    chunkOffset += n;
    if (progress) progress(chunkOffset, size);
  }
  if (carrying) endCarriedLine(false);
  return scan.lines();
}

BackwardLineSearch::BackwardLineSearch(const std::string& path, std::string_view needle,
                                       ProgressFn progress)
    : m_path(path), m_needle(needle) {
  std::uint64_t size = 0;
  m_fd = openForReading(path, size);
  try {
    const CountedFile c = countToEnd(m_fd, path, size, progress);
    m_size = c.bytes;
    m_newlines = c.newlines;
    m_lineCount = c.lines();
  } catch (...) {
    ::close(m_fd);
    throw;
  }
  m_searchEnd = m_size;
  m_countedFrom = m_size;
  m_buf = ReadBuffer(static_cast<std::size_t>(std::clamp<std::uint64_t>(m_size, 1, kWindow)));
}

BackwardLineSearch::~BackwardLineSearch() {
  if (m_fd >= 0) ::close(m_fd);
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
    // LF bytes from the window's start up to where they are already counted.
    const auto countedInWindow = static_cast<std::size_t>(m_countedFrom - m_bufStart);
    if (hit == nullptr) {
      m_newlinesAfter += static_cast<std::int64_t>(countNewlines(buf, countedInWindow));
      m_countedFrom = m_bufStart;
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
      m_newlinesAfter += static_cast<std::int64_t>(
          countNewlines(lf0 + 1, countedInWindow - static_cast<std::size_t>(lf0 + 1 - buf)));
    } else {
      // The line begins before the window: there is no LF between its start and the window.
      m_newlinesAfter += static_cast<std::int64_t>(countNewlines(buf, countedInWindow));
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
    m_countedFrom = start;
    m_searchEnd = start;

    const auto* lf1 = static_cast<const char*>(std::memchr(hit, '\n', n - pos));
    std::string_view text;
    if (start >= m_bufStart && lf1 != nullptr) {
      const auto from = static_cast<std::size_t>(start - m_bufStart);
      text = lineText(buf + from, static_cast<std::size_t>(lf1 - buf) - from, true);
    } else {
      // The line reaches beyond the window: read its head again from the file.
      m_longLine.resize(std::min<std::uint64_t>(LineReader::kMaxLineBytes + 1, m_size - start));
      const std::size_t got = readAt(m_fd, m_longLine.data(), m_longLine.size(), start, m_path);
      const auto* lf = static_cast<const char*>(std::memchr(m_longLine.data(), '\n', got));
      const std::size_t len =
          lf != nullptr ? static_cast<std::size_t>(lf - m_longLine.data()) : got;
      text = lineText(m_longLine.data(), len, lf != nullptr);
    }
    if (text.find(m_needle) == std::string_view::npos) continue;  // only beyond the kept head
    line = FoundLine{m_newlines - m_newlinesAfter + 1, start, text, 0};
    return true;
  }
  return false;
}

}  // namespace kestrova
