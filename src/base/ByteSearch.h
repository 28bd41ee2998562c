#pragma once
// Finding one byte in a text sixteen places at a time. The scans of whole
// patch files and of every patched text use it instead of memchr: not every
// C library a Windows program meets has a fast one (some look at a byte at a
// time, several times slower on a file of megabytes).

#include <bit>
#include <cstddef>
#include <string_view>

#include "base/Sse2.h"

namespace text {

// Position of the first c at or after from in text; npos when there is none.
inline size_t FindByte(std::string_view text, char c, size_t from = 0) {
  if (from >= text.size()) return std::string_view::npos;
  const char* p = text.data() + from;
  const char* const end = text.data() + text.size();
#ifdef TEXT_SCAN_SSE2
  const __m128i wanted = _mm_set1_epi8(c);
  for (; end - p >= 16; p += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))))
      return static_cast<size_t>(p - text.data()) + static_cast<size_t>(std::countr_zero(hits));
  }
#endif
  for (; p < end; ++p)
    if (*p == c) return static_cast<size_t>(p - text.data());
  return std::string_view::npos;
}

}  // namespace text
