// Words of bytes: searches of short fixed fields, eight bytes at a time (the
// fields of a catalogue record are 8 to 40 bytes, and a call to search each
// costs more than the search), and bytes read as big-endian numbers.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmorix {

// The position of the first byte equal to `wanted` among n bytes, or n when
// none is. Fewer than eight bytes are searched one by one; from eight on,
// eight or sixteen at a time, the last ones overlapping those before.
inline size_t findByte(const char* bytes, size_t n, char wanted) {
  if (n < 8) return static_cast<size_t>(std::find(bytes, bytes + n, wanted) - bytes);
#if defined(__SSE2__)
  // Where the processor compares sixteen bytes at once, a field of 16 or
  // more is searched that way, the last sixteen overlapping those before.
  if (n >= 16) {
    const __m128i pattern = _mm_set1_epi8(wanted);
    auto marks = [bytes, pattern](size_t at) {
      __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, pattern)));
    };
    size_t at = 0;
    for (; at + 16 < n; at += 16)
      if (unsigned marked = marks(at)) return at + static_cast<size_t>(std::countr_zero(marked));
    unsigned marked = marks(n - 16);
    return marked != 0 ? n - 16 + static_cast<size_t>(std::countr_zero(marked)) : n;
  }
#endif
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighs = 0x8080808080808080u;
  const uint64_t pattern = kOnes * static_cast<unsigned char>(wanted);
  for (size_t at = 0;; at += 8) {
    size_t wordAt = std::min(at, n - 8);
    uint64_t word;
    std::memcpy(&word, bytes + wordAt, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    // Bytes equal to the one wanted become zero. The lowest zero byte
    // marked is the first; marks above it may be false, and do not matter.
    word ^= pattern;
    uint64_t zeros = (word - kOnes) & ~word & kHighs;
    if (zeros != 0) return wordAt + static_cast<size_t>(std::countr_zero(zeros) / 8);
    if (at + 8 >= n) return n;
  }
}

// A mask of the sixteen bytes from `bytes` on, bit i set where byte i is
// `wanted`: a short field's searches all at once, where its record has
// sixteen bytes to read from its start.
inline unsigned matchingBytes16(const char* bytes, char wanted) {
#if defined(__SSE2__)
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(wanted))));
#else
  unsigned mask = 0;
  for (unsigned i = 0; i < 16; ++i) mask |= static_cast<unsigned>(bytes[i] == wanted) << i;
  return mask;
#endif
}

// The sixteen bytes from `bytes` on into `to`, each from place `length` on
// made a blank.
inline void keepBytes16(char* to, const char* bytes, size_t length) {
#if defined(__SSE2__)
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i places = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i kept = _mm_cmplt_epi8(places, _mm_set1_epi8(static_cast<char>(std::min<size_t>(length, 16))));
  const __m128i blanked = _mm_andnot_si128(kept, _mm_set1_epi8(' '));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_or_si128(_mm_and_si128(kept, chunk), blanked));
#else
  for (size_t i = 0; i < 16; ++i) to[i] = i < length ? bytes[i] : ' ';
#endif
}

// The bytes of a word as they lie in memory, read as a big-endian number,
// which compares as the bytes do, unsigned; and back.
template <typename Word>
Word bigEndian(Word bytes) {
  static_assert(sizeof(Word) == 4 || sizeof(Word) == 8);
  if constexpr (std::endian::native == std::endian::big) return bytes;
  if constexpr (sizeof(Word) == 8) return __builtin_bswap64(bytes);
  return __builtin_bswap32(bytes);
}

}  // namespace velmorix
