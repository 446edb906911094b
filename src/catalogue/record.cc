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

int16_t decodeDownloadCount(const char* bytes) {
  // The conversion of an unsigned value above 32767 to int16_t is modular,
  // which is exactly the two's-complement reading.
  return static_cast<int16_t>(decodeFixed16(bytes));
}

float decodeFileSize(const char* bytes) {
  int exponent = static_cast<unsigned char>(bytes[0]);
  int m5 = static_cast<unsigned char>(bytes[4]);
  int m6 = static_cast<unsigned char>(bytes[5]);
  // Bit 7 of m6 holds the sign; in its place stands the fraction's implicit
  // leading 1, so a negative size decodes to its magnitude.
  int top = m6 > 127 ? m6 : m6 + 128;
  // At most 16 significant bits times a power of two from 2^-128 to 2^127:
  // exact in double and again in single precision.
  // The power of two is built from its bits, exactly as ldexp(1, exponent -
  // 128) gives it and without the call, which is most of a decode's cost.
  uint64_t powerBits = static_cast<uint64_t>(exponent - 128 + 1023) << 52;
  double power;
  std::memcpy(&power, &powerBits, sizeof power);
  double size = (top / 256.0 + m5 / 65536.0) * power;
  return static_cast<float>(size);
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
