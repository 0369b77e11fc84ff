#include "parse/words.h"

#include <algorithm>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kestrova {

namespace {

// Bit i of each mask for byte i of the n (at most 64) bytes at p.
struct ByteMasks {
  std::uint64_t blanks = 0;    // 0x20
  std::uint64_t controls = 0;  // below 0x20
  std::uint64_t high = 0;      // from 0x80 on
};

ByteMasks classifyBytes(const char* p, std::size_t n) {
  ByteMasks m;
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i blank = _mm_set1_epi8(0x20);
  for (; n - i >= 16; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const auto bits = [](__m128i b) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(b)));
    };
    const std::uint64_t high = bits(v);
    m.blanks |= bits(_mm_cmpeq_epi8(v, blank)) << i;
    // As signed bytes, those from 0x80 on are below the blank too.
    m.controls |= (bits(_mm_cmplt_epi8(v, blank)) & ~high) << i;
    m.high |= high << i;
  }
#endif
  for (; i < n; ++i) {
    const auto c = static_cast<unsigned char>(p[i]);
    m.blanks |= static_cast<std::uint64_t>(c == 0x20) << i;
    m.controls |= static_cast<std::uint64_t>(c < 0x20) << i;
    m.high |= static_cast<std::uint64_t>(c >= 0x80) << i;
  }
  return m;
}

}  // namespace

void Words::split(std::string_view line) {
  m_words.clear();
  std::size_t k = 0;
  const std::size_t n = line.size();
  while (k < n) {
    while (k < n && line[k] == ' ') ++k;
    const std::size_t from = k;
    while (k < n && line[k] != ' ') ++k;
    if (k > from) m_words.push_back(line.substr(from, k - from));
  }
}

int quickWords(std::string_view line, std::string_view* out, int max, WordBreak rule) {
  constexpr std::size_t kNone = std::string_view::npos;
  int count = 0;
  std::size_t start = kNone;  // of the word being read
  for (std::size_t base = 0; base < line.size() && count < max; base += 64) {
    const std::size_t n = std::min<std::size_t>(64, line.size() - base);
    const ByteMasks m = classifyBytes(line.data() + base, n);
    std::uint64_t breaks = m.blanks;
    if (rule == WordBreak::BlankOrControl) {
      breaks |= m.controls;
    } else if ((m.controls | m.high) != 0) {
      return -1;
    }
    const std::uint64_t inChunk = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    const std::uint64_t inWord = ~breaks & inChunk;
    std::size_t i = 0;  // bits below i are used up
    while (count < max) {
      if (start == kNone) {
        const std::uint64_t starts = inWord >> i << i;
        if (starts == 0) break;
        i = static_cast<std::size_t>(__builtin_ctzll(starts));
        start = base + i;
      }
      const std::uint64_t ends = breaks >> i << i;
      if (ends == 0) break;  // the word goes on in the next bytes
      i = static_cast<std::size_t>(__builtin_ctzll(ends));
      out[count++] = line.substr(start, base + i - start);
      start = kNone;
    }
  }
  if (start != kNone && count < max) out[count++] = line.substr(start);
  return count;
}

}  // namespace kestrova
