/*
 * Finds the earliest of several fixed texts in a byte range and counts newlines, working in vector
 * blocks where the processor allows and byte by byte for the rest. The constructor prepares what
 * the searches later only read: the non-empty texts, the overhang of the longest one and the
 * choice of block width. From there next runs a block loop, which marks positions by first and
 * last byte; verify takes the marks in ascending order and holdsNeedleAt compares the whole text.
 * The tail that no full block covers goes through the same holdsNeedleAt in a plain loop.
 */
#include "parse/needle_search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && defined(__x86_64__)
#include <immintrin.h>
#define KESTROVA_SSE2 1
#endif

namespace kestrova {

namespace {

#ifdef KESTROVA_SSE2
// The processor is asked once and the answer kept. Functions marked target("avx2") may run only
// after this returned true; elsewhere their instructions would fault.
bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// The AVX2 loop is compiled for each count of texts up to this, so that the texts' bytes and
// offsets stay in registers.
constexpr std::size_t kAvx2Needles = 10;

// Each 8-bit lane counts at most 255 matches before the lanes are summed.
__attribute__((target("avx2"))) std::size_t countNewlinesAvx2(const char*& p, std::size_t& n) {
  const __m256i lf = _mm256_set1_epi8('\n');
  std::size_t count = 0;
  while (n >= 32) {
    // The cap keeps a lane from wrapping: a round covers at most 255 * 32 = 8160 bytes, so a lane
    // filled with newlines ends at 255.
    const std::size_t blocks = std::min<std::size_t>(n / 32, 255);
    __m256i acc = _mm256_setzero_si256();
    for (std::size_t i = 0; i < blocks; ++i) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
      // A matching byte compares as 0xFF, which is -1, so subtracting the mask adds one to that
      // lane.
      acc = _mm256_sub_epi8(acc, _mm256_cmpeq_epi8(v, lf));
    }
    // Summing absolute differences against zero adds up each group of eight lanes into a 64-bit
    // total, which cannot overflow here.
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
#endif

}  // namespace

std::size_t countNewlines(const char* p, std::size_t n) {
  std::size_t count = 0;
#ifdef KESTROVA_SSE2
  // Both helpers advance p and shrink n, so each step starts where the last stopped. For n = 60
  // the AVX2 step takes 32 bytes, the SSE2 step 16 and the byte loop the last 12.
  if (hasAvx2()) count += countNewlinesAvx2(p, n);
  count += countNewlinesSse2(p, n);
#endif
  for (; n > 0; --n) count += (*p++ == '\n') ? 1 : 0;
  return count;
}

NeedleSearch::NeedleSearch(const std::vector<std::string_view>& needles) : m_all(needles) {
  for (std::string_view n : needles) {
    if (n.empty()) {
      // An empty text has no first or last byte for the block tests to read, and its size less one
      // would wrap around, so it is kept only as a flag.
      m_hasEmpty = true;
      continue;
    }
    m_needles.push_back(n);
    m_reach = std::max(m_reach, n.size() - 1);
  }
#ifdef KESTROVA_SSE2
  // The limit must match the cases in blocksAvx2: its default case searches for exactly ten texts,
  // so a longer list sent there would lose the rest.
  m_avx2 = hasAvx2() && m_needles.size() <= kAvx2Needles;
#endif
}

// List order decides, not the position in the text. An empty needle is found in any text, and
// m_all keeps it so that the indexes agree with the caller's list.
std::size_t NeedleSearch::firstHeld(std::string_view text) const {
  for (std::size_t i = 0; i < m_all.size(); ++i)
    if (text.find(m_all[i]) != std::string_view::npos) return i;
  return m_all.size();
}

const char* NeedleSearch::next(const char* p, const char* end, std::size_t& lfs,
                               const char*& countedTo) const {
  // Set before the early returns, so that the caller has a valid mark on each path. The SSE2 and
  // byte loops count no newlines and leave it here.
  countedTo = p;
  // An empty needle begins at the first position, but an empty range has no position to return.
  if (m_hasEmpty) return p < end ? p : nullptr;
  if (m_needles.empty()) return nullptr;
#ifdef KESTROVA_SSE2
  if (m_avx2) {
    const char* hit = blocksAvx2(p, end, lfs);
    // On a hit p still stands at the start of the block that holds it, so the newlines between
    // there and the hit are left to the caller.
    countedTo = p;
    if (hit != nullptr) return hit;
  } else if (const char* hit = blocksSse2(p, end)) {
    return hit;
  }
#else
  (void)lfs;
#endif
  for (; p < end; ++p)
    if (holdsNeedleAt(p, end)) return p;
  return nullptr;
}

// The length test comes first so that neither the first-byte test nor memcmp reads at or past
// `end`.
bool NeedleSearch::holdsNeedleAt(const char* at, const char* end) const {
  for (std::string_view n : m_needles)
    if (static_cast<std::size_t>(end - at) >= n.size() && *at == n.front() &&
        std::memcmp(at, n.data(), n.size()) == 0)
      return true;
  return false;
}

// The first find among the candidate bits of a block at p, or nullptr.
const char* NeedleSearch::verify(unsigned candidates, const char* p, const char* end) const {
  // Clearing the lowest set bit each round visits positions in ascending order, which makes the
  // first confirmed one the earliest: 0b10100 gives offset 2, then 4. The loop condition also
  // keeps zero from __builtin_ctz, where its result is undefined.
  for (; candidates != 0; candidates &= candidates - 1) {
    const char* at = p + __builtin_ctz(candidates);
    if (holdsNeedleAt(at, end)) return at;
  }
  return nullptr;
}

#ifdef KESTROVA_SSE2

// Both test whole blocks while a block and the longest needle fit before `end`; they return the
// first find, or nullptr with p moved to where the blocks stopped.
const char* NeedleSearch::blocksSse2(const char*& p, const char* end) const {
  // The load for a needle's last byte starts up to m_reach bytes after p and reads 16. With a
  // longest needle of 18 bytes, 33 bytes must remain.
  while (end - p >= static_cast<std::ptrdiff_t>(16 + m_reach)) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned candidates = 0;
    for (std::string_view n : m_needles) {
      const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n.size() - 1));
      const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(n.front())),
                                         _mm_cmpeq_epi8(last, _mm_set1_epi8(n.back())));
      // Bit i means that some needle's first byte is at p + i and its last byte where it would
      // end. Merging the needles' bits before verify yields the earliest position, whichever
      // needle it belongs to.
      candidates |= static_cast<unsigned>(_mm_movemask_epi8(both));
    }
    if (const char* hit = verify(candidates, p, end)) return hit;
    p += 16;
  }
  return nullptr;
}

// Turns the run-time count into a template argument. The default stands for ten: next returns
// early on an empty list, and the constructor rules out more than ten.
const char* NeedleSearch::blocksAvx2(const char*& p, const char* end, std::size_t& lfs) const {
  switch (m_needles.size()) {
    case 1:
      return blocksAvx2Fixed<1>(p, end, lfs);
    case 2:
      return blocksAvx2Fixed<2>(p, end, lfs);
    case 3:
      return blocksAvx2Fixed<3>(p, end, lfs);
    case 4:
      return blocksAvx2Fixed<4>(p, end, lfs);
    case 5:
      return blocksAvx2Fixed<5>(p, end, lfs);
    case 6:
      return blocksAvx2Fixed<6>(p, end, lfs);
    case 7:
      return blocksAvx2Fixed<7>(p, end, lfs);
    case 8:
      return blocksAvx2Fixed<8>(p, end, lfs);
    case 9:
      return blocksAvx2Fixed<9>(p, end, lfs);
    default:
      return blocksAvx2Fixed<10>(p, end, lfs);
  }
}

template <std::size_t N>
__attribute__((target("avx2"))) const char* NeedleSearch::blocksAvx2Fixed(const char*& p,
                                                                          const char* end,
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
    // Bit 31 is a real position here, so the mask is held unsigned; as an int it would be the
    // sign.
    const auto candidates = static_cast<unsigned>(_mm256_movemask_epi8(any));
    if (candidates != 0) {
      if (const char* hit = verify(candidates, p, end)) return hit;
    }
    // Counted only once the block is known to hold no find, so that lfs and p advance together and
    // no newline is counted twice.
    lfs += static_cast<std::size_t>(__builtin_popcount(
        static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, lf)))));
    p += 32;
  }
  return nullptr;
}

#else

// In this build next leaves out the calls to both block searches, and its byte loop tests the
// positions one by one.
const char* NeedleSearch::blocksSse2(const char*&, const char*) const {
  return nullptr;
}
const char* NeedleSearch::blocksAvx2(const char*&, const char*, std::size_t&) const {
  return nullptr;
}

#endif

}  // namespace kestrova
