#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kestrova {

// Number of LF bytes in [p, p + n), a block of bytes at a time.
std::size_t countNewlines(const char* p, std::size_t n);

// Finds the earliest place where any of a few fixed texts begins. A block of positions at a time
// is tested for each text's first and last byte, and only where both match is the whole text
// compared, so each text costs a fraction of a second per gigabyte. Processors with AVX2 test 32
// positions at a time for one to ten texts (what the readers search for); others, and longer
// lists, 16.
class NeedleSearch {
 public:
  // The texts must outlive the search.
  explicit NeedleSearch(const std::vector<std::string_view>& needles);

  // The earliest position in [p, end) where a needle lies wholly before `end`, or nullptr.
  // Counts the LF bytes it passes on the way into `lfs`, up to `countedTo`: for a gigabyte of log
  // that saves a second pass over the bytes just to count its lines. The caller counts the rest.
  const char* next(const char* p, const char* end, std::size_t& lfs, const char*& countedTo) const;

  // Index of the first needle, in list order, that the text holds; the number of needles when
  // none.
  std::size_t firstHeld(std::string_view text) const;

 private:
  bool holdsNeedleAt(const char* at, const char* end) const;
  const char* verify(unsigned candidates, const char* p, const char* end) const;
  const char* blocksSse2(const char*& p, const char* end) const;
  const char* blocksAvx2(const char*& p, const char* end, std::size_t& lfs) const;
#if defined(__SSE2__) && defined(__x86_64__)
  template <std::size_t N>
  __attribute__((target("avx2"))) const char* blocksAvx2Fixed(const char*& p, const char* end,
                                                              std::size_t& lfs) const;
#endif

  std::vector<std::string_view> m_all;      // as given, for firstHeld
  std::vector<std::string_view> m_needles;  // the non-empty ones
  std::size_t m_reach = 0;                  // longest needle less one byte
  bool m_hasEmpty = false;
  bool m_avx2 = false;
};

}  // namespace kestrova
