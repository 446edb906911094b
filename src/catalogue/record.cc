#include "catalogue/record.h"

#include <cmath>

namespace velmorix {

double decodeStoredFileSize(const char* bytes) {
  int exponent = static_cast<unsigned char>(bytes[0]);
  // A 6-byte real of exponent 0 is zero, whatever its other bytes.
  if (exponent == 0) return 0;
  // The fraction from its most significant byte down, with the implicit
  // leading 1 in place of the sign, as decodeFileSize takes it.
  uint64_t fraction = static_cast<unsigned char>(bytes[5]) | 0x80u;
  for (int i = 4; i >= 1; --i) fraction = fraction << 8 | static_cast<unsigned char>(bytes[i]);
  // 40 bits are exact in double precision.
  double magnitude = std::ldexp(static_cast<double>(fraction), exponent - 128 - 40);
  return (static_cast<unsigned char>(bytes[5]) & 0x80u) != 0 ? -magnitude : magnitude;
}

uint32_t recordOffset(int32_t n) {
  // Unsigned arithmetic wraps where the signed product would overflow.
  return static_cast<uint32_t>(n) * static_cast<uint32_t>(kRecordSize) + 1u;
}

}  // namespace velmorix
