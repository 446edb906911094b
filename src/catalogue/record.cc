#include "catalogue/record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmorix {

FieldText::FieldText(const char* bytes, int width) {
  if (width == kMostWidth) {
    holdField(bytes);
    return;
  }
  size_t shown = static_cast<size_t>(std::min(width, kMostWidth));
  const void* nul = std::memchr(bytes, 0, shown);
  size_t length = nul == nullptr ? shown : static_cast<size_t>(static_cast<const char*>(nul) - bytes);
  *this += std::string_view(bytes, length);
  padTo(shown);
}

HeldText<2 * FieldText::kMostWidth> operator+(const FieldText& a, const FieldText& b) {
  HeldText<2 * FieldText::kMostWidth> joined;
  joined += a;
  joined += b;
  return joined;
}

double decodeStoredFileSize(const char* bytes) {
  int exponent = static_cast<unsigned char>(bytes[0]);
  // The fraction from its most significant byte down, with the implicit
  // leading 1 in place of the sign, as decodeFileSize takes it.
  uint64_t fraction = static_cast<unsigned char>(bytes[5]) | 0x80u;
  for (int i = 4; i >= 1; --i) fraction = fraction << 8 | static_cast<unsigned char>(bytes[i]);
  // 40 bits are exact in double precision.
  return std::ldexp(static_cast<double>(fraction), exponent - 128 - 40);
}

FieldText FileInfoRecord::descriptionLine1() const {
  return FieldText(bytes.data() + kDescriptionLine1Offset, kDescriptionWidth);
}

FieldText FileInfoRecord::descriptionLine2() const {
  return FieldText(bytes.data() + kDescriptionLine2Offset, kDescriptionWidth);
}

FieldText FileInfoRecord::uploaderName() const {
  return FieldText(bytes.data() + kUploaderNameOffset, kUploaderNameWidth);
}

uint32_t recordOffset(int32_t n) {
  // Unsigned arithmetic wraps where the signed product would overflow.
  return static_cast<uint32_t>(n) * static_cast<uint32_t>(kRecordSize) + 1u;
}

}  // namespace velmorix
