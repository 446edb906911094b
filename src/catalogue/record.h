// One record of FILEINFO.DAT, the board's catalogue of downloadable files,
// and the decoding of the fields the program uses.
//
// File layout: the first 163 bytes (offsets 0 to 162) are a head that is
// never read. Record n (n = 1, 2, ...) is the 162 bytes at file offsets
// 162 * n + 1 to 162 * n + 162, one after another without gaps: record 1
// starts at 163, record 2 at 325. A file of L bytes holds (L - 2) / 162
// records (rounded down) when L is at least 164, else none; a last record
// cut short by the end of the file reads as NUL where its bytes are missing.
//
// Record layout, by offset within the record:
//
//   offset  width  field
//        0      1  (never read)
//        1     13  file name, counted or plain form (see cleanFileName)
//       14      1  (never read)
//       15      8  upload date, eight characters taken as they stand
//       23      1  (never read)
//       24     40  description line 1, text field
//       64      1  (never read)
//       65     40  description line 2, text field
//      105      1  (never read)
//      106     30  uploader name, text field
//      136      1  (never read)
//      137      8  (not used)
//      145      1  (never read)
//      146      1  area letter, one byte taken unchanged
//      147      2  download count, signed 16-bit, little-endian
//      149      6  file size, 6-byte real: exponent, 3 unused bytes, m5, m6
//      155      7  (never read)
//
// A text field holds its text up to the first NUL. Every byte pattern
// decodes to something: no field is ever rejected.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/bytes.h"

namespace velmorix {

inline constexpr int kRecordSize = 162;
// The bytes before record 1 that are never read.
inline constexpr int kFileHeadSize = 163;

inline constexpr int kFileNameOffset = 1;
inline constexpr int kFileNameWidth = 13;
inline constexpr int kUploadDateOffset = 15;
inline constexpr int kUploadDateWidth = 8;
inline constexpr int kDescriptionLine1Offset = 24;
inline constexpr int kDescriptionLine2Offset = 65;
inline constexpr int kDescriptionWidth = 40;
inline constexpr int kUploaderNameOffset = 106;
inline constexpr int kUploaderNameWidth = 30;
inline constexpr int kAreaLetterOffset = 146;
inline constexpr int kDownloadCountOffset = 147;
inline constexpr int kFileSizeOffset = 149;

// Reads an unsigned 16-bit little-endian value from two bytes.
inline uint16_t decodeFixed16(const char* bytes) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[0]) |
                               static_cast<unsigned char>(bytes[1]) << 8);
}

// The download count: the two bytes at offset 147 as a two's-complement
// 16-bit integer.
inline int16_t decodeDownloadCount(const char* bytes) {
  // The conversion of an unsigned value above 32767 to int16_t is modular,
  // which is exactly the two's-complement reading.
  return static_cast<int16_t>(decodeFixed16(bytes));
}

// The file size from the six bytes at offset 149: the 6-byte real's
// magnitude cut toward zero to its 16 most significant bits. Every listing
// line and the load decode it, so it is inline.
inline float decodeFileSize(const char* bytes) {
  const unsigned exponent = static_cast<unsigned char>(bytes[0]);
  const unsigned m5 = static_cast<unsigned char>(bytes[4]);
  const unsigned m6 = static_cast<unsigned char>(bytes[5]);
  // Bit 7 of m6 holds the sign; in its place stands the fraction's implicit
  // leading 1, so a negative size decodes to its magnitude: a fraction of
  // 16 bits from 2^15 on, times 2^(exponent - 144). Exact in single
  // precision, whose bits are formed straight from it: from exponent 3 on
  // a normal single, the leading 1 implicit again and the exponent biased
  // by 127 against the real's 129.
  const unsigned fraction = (m6 | 0x80u) << 8 | m5;
  if (exponent >= 3)
    return std::bit_cast<float>(static_cast<uint32_t>((exponent - 2) << 23 | (fraction & 0x7FFFu) << 8));
  // Below 2^-126 a single is subnormal: the three smallest exponents.
  return static_cast<float>(std::ldexp(static_cast<double>(fraction), static_cast<int>(exponent) - 144));
}

// A decoded file size rounded to whole bytes, halves away from zero, as
// std::round rounds it, without the call a pass over every record would
// make for each. A decoded size is never negative. Below 2^52 its value
// plus one half is exact in double from one half on, and below one half
// stays below one, so cutting the sum toward zero rounds it; from 2^52 on
// a size is whole.
inline double wholeFileSize(float size) {
  double value = size;
  return value < 4503599627370496.0 ? static_cast<double>(static_cast<int64_t>(value + 0.5)) : value;
}

// The file size the six bytes store, exactly: all 39 bits of its fraction
// and its sign, and 0 for an exponent of 0. decodeFileSize cuts its
// magnitude down; this is for telling how far a listed size is off, and
// for the data, which gives the size as stored.
double decodeStoredFileSize(const char* bytes);

// The 162 bytes of one record, with its fields decoded on request. A text
// field's accessor gives the text before its first NUL; a listing that
// shows the field in columns pads it to the field's width.
struct FileInfoRecord {
  // Uninitialized in a default-initialized record, so that a batch of
  // records to be read into costs no clearing; FileInfoRecord{} is
  // value-initialized, all NUL.
  std::array<char, kRecordSize> bytes;

  // The 13 bytes of the file name, in either form, NUL bytes included.
  std::string_view fileName() const { return {bytes.data() + kFileNameOffset, kFileNameWidth}; }
  // The upload date's eight characters, NUL bytes included.
  std::string_view uploadDate() const { return {bytes.data() + kUploadDateOffset, kUploadDateWidth}; }
  // The first description line, up to 40 characters.
  std::string_view descriptionLine1() const { return textField(kDescriptionLine1Offset, kDescriptionWidth); }
  // The second description line, up to 40 characters.
  std::string_view descriptionLine2() const { return textField(kDescriptionLine2Offset, kDescriptionWidth); }
  // The uploader's name, up to 30 characters.
  std::string_view uploaderName() const { return textField(kUploaderNameOffset, kUploaderNameWidth); }
  // The area letter byte, unchanged.
  unsigned char areaLetter() const { return static_cast<unsigned char>(bytes[kAreaLetterOffset]); }
  // The decoded download count.
  int16_t downloadCount() const { return decodeDownloadCount(bytes.data() + kDownloadCountOffset); }
  // The decoded file size.
  float fileSize() const { return decodeFileSize(bytes.data() + kFileSizeOffset); }
  // The file size as stored, not cut down, its sign kept.
  double storedFileSize() const { return decodeStoredFileSize(bytes.data() + kFileSizeOffset); }

 private:
  // The bytes of a text field before its first NUL, or all of them. Inline,
  // so that the search of a field of known width is fixed where it is made.
  std::string_view textField(int offset, int width) const {
    const char* field = bytes.data() + offset;
    return {field, findByte(field, static_cast<size_t>(width), '\0')};
  }
};

// The file offset of record n, 162 * n + 1, in 32-bit arithmetic: it wraps
// around for record numbers no catalogue reaches.
uint32_t recordOffset(int32_t n);

}  // namespace velmorix
