#include "catalogue/record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

namespace velmorix {

FieldText::FieldText(const char* bytes, int width) {
  size_t shown = static_cast<size_t>(std::min(width, kMostWidth));
  const void* nul = std::memchr(bytes, 0, shown);
  size_t length = nul == nullptr ? shown : static_cast<size_t>(static_cast<const char*>(nul) - bytes);
  std::memcpy(chars_.data(), bytes, length);
  std::memset(chars_.data() + length, ' ', shown - length);
  view(shown);
}

std::string operator+(const FieldText& a, const FieldText& b) {
  std::string joined;
  joined.reserve(a.size() + b.size());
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
  double size = (top / 256.0 + m5 / 65536.0) * std::ldexp(1.0, exponent - 128);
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

FileInfoRecord readFileInfoRecord(HostFile& file, int32_t n) {
  FileInfoRecord record;  // all NUL until read
  file.readAt(recordOffset(n), record.bytes.data(), kRecordSize);
  return record;
}

void readFileInfoRecords(HostFile& file, const int32_t* numbers, int count, FileInfoRecord* records) {
  constexpr size_t kStretch = 1 << 16;
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return recordOffset(numbers[a]) < recordOffset(numbers[b]); });
  std::unique_ptr<char[]> stretch(new char[kStretch]);

  size_t i = 0;
  while (i < order.size()) {
    uint64_t start = recordOffset(numbers[order[i]]);
    size_t got = file.readAt(start, stretch.get(), kStretch);
    // A short read is the end of the file: every record left lies at or
    // after it and takes what bytes there are, NUL for the rest.
    bool atEnd = got < kStretch;
    for (; i < order.size(); ++i) {
      uint64_t at = recordOffset(numbers[order[i]]);
      if (!atEnd && at + kRecordSize > start + got) break;  // the next stretch starts here
      FileInfoRecord& record = records[order[i]];
      record.bytes.fill('\0');
      if (at < start + got) {
        size_t have = std::min<uint64_t>(kRecordSize, start + got - at);
        std::memcpy(record.bytes.data(), stretch.get() + (at - start), have);
      }
    }
  }
}

}  // namespace velmorix
