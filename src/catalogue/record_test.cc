#include "catalogue/record.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "support/memory_disk.h"
#include "support/fixture.h"

namespace velmorix {
namespace {

std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

TEST(DecodeFileSize, WorkedBytes) {
  struct Case {
    std::string bytes;
    float size;
  } cases[] = {
      {bytes({0x95, 0x00, 0x00, 0x38, 0xB4, 0x16}), 1234560},   // 1,234,567 cut to 16 bits
      {bytes({0x95, 0x00, 0x00, 0x38, 0xB4, 0x96}), 1234560},   // the same, sign bit set
      {bytes({0x91, 0x00, 0x00, 0x00, 0x20, 0x71}), 123456},    // exact
      {bytes({0x91, 0x00, 0x00, 0x80, 0x20, 0x71}), 123456},    // 123,457: the low bytes are not read
      {bytes({0x90, 0x00, 0x00, 0x00, 0xFF, 0x7F}), 65535},
      {bytes({0x90, 0x00, 0x00, 0x00, 0xFF, 0xFF}), 65535},
      {bytes({0x98, 0x00, 0x00, 0xFF, 0xFF, 0x7F}), 16776960},  // 16,777,215
      {bytes({0x98, 0x00, 0x00, 0xFF, 0xFF, 0xFF}), 16776960},
      {bytes({0x81, 0x00, 0x00, 0x00, 0x00, 0x00}), 1},
      {bytes({0x80, 0xFF, 0xFF, 0xFF, 0x00, 0x00}), 0.5f},  // the three unused bytes change nothing
  };
  for (const Case& c : cases) EXPECT_EQ(c.size, decodeFileSize(c.bytes.data())) << testing::PrintToString(c.bytes);
}

TEST(DecodeFileSize, ExtremeExponentsStayFiniteAndPositive) {
  float zero = decodeFileSize(std::string(6, '\0').data());
  EXPECT_GT(zero, 0.0f);
  EXPECT_LT(zero, 1e-38f);
  EXPECT_EQ(std::ldexp(1.0f, -129), zero);  // 0.5 * 2^-128
  float top = decodeFileSize(bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).data());
  EXPECT_TRUE(std::isfinite(top));
  EXPECT_EQ(std::ldexp(65535.0f, 127 - 16), top);
}

// Every size below 65,536 comes out exact; one from 2^k to 2^(k+1) comes out
// as the largest multiple of 2^(k-15) not above it. Shown through the
// fixture's encoder, which this also checks.
TEST(DecodeFileSize, KeepsSixteenSignificantBits) {
  for (double v : {1.0, 388.0, 4095.0, 65535.0, 65536.0, 65537.0, 131071.0, 1234567.0, 2419811.0,
                   3301377.0, 16777215.0, 99999999.0}) {
    double expected = v;
    if (v >= 65536) {
      int k = static_cast<int>(std::floor(std::log2(v)));
      double step = std::ldexp(1.0, k - 15);
      expected = std::floor(v / step) * step;
    }
    EXPECT_EQ(static_cast<float>(expected), decodeFileSize(sixByteReal(v).data())) << v;
    EXPECT_EQ(static_cast<float>(expected), decodeFileSize(sixByteReal(-v).data())) << -v;
  }
}

// Every exponent with every value of the two fraction bytes that count, a
// sign bit either way: the 16-bit fraction times 2^(exponent - 144), exact,
// across the smallest exponents whose sizes are subnormal singles too; and
// each size rounded to whole bytes as std::round rounds it.
TEST(DecodeFileSize, EveryExponentAndFraction) {
  std::array<char, 6> real{};
  int wrong = 0;
  int wrongWhole = 0;
  for (int exponent = 0; exponent < 256; ++exponent)
    for (int m6 = 0; m6 < 256; ++m6)
      for (int m5 = 0; m5 < 256; ++m5) {
        real[0] = static_cast<char>(exponent);
        real[4] = static_cast<char>(m5);
        real[5] = static_cast<char>(m6);
        const double fraction = ((m6 | 0x80) << 8) | m5;
        const auto expected = static_cast<float>(std::ldexp(fraction, exponent - 144));
        if (decodeFileSize(real.data()) != expected && ++wrong <= 5)
          ADD_FAILURE() << "exponent " << exponent << ", m6 " << m6 << ", m5 " << m5;
        if (wholeFileSize(expected) != std::round(static_cast<double>(expected)) && ++wrongWhole <= 5)
          ADD_FAILURE() << "whole size of " << expected;
      }
  EXPECT_EQ(0, wrong);
  EXPECT_EQ(0, wrongWhole);
}

// The stored size in full: what the cut-down decode leaves out is there,
// the sign the listings drop included; an exponent of 0 is zero.
TEST(DecodeStoredFileSize, KeepsEveryFractionBitAndTheSign) {
  EXPECT_EQ(1234567.0, decodeStoredFileSize(bytes({0x95, 0x00, 0x00, 0x38, 0xB4, 0x16}).data()));
  EXPECT_EQ(-1234567.0, decodeStoredFileSize(bytes({0x95, 0x00, 0x00, 0x38, 0xB4, 0x96}).data()));
  EXPECT_EQ(0.0, decodeStoredFileSize(bytes({0x00, 0x12, 0x34, 0x56, 0x78, 0x9A}).data()));
  EXPECT_EQ(-2.5, decodeStoredFileSize(sixByteReal(-2.5).data()));
  EXPECT_EQ(123457.0, decodeStoredFileSize(bytes({0x91, 0x00, 0x00, 0x80, 0x20, 0x71}).data()));
  for (double v : {1.0, 65535.0, 65537.0, 2419811.0, 16777215.0, 99999999.0, 549755813887.0})
    EXPECT_EQ(v, decodeStoredFileSize(sixByteReal(v).data())) << v;
}

TEST(DecodeDownloadCount, TwosComplementLittleEndian) {
  struct Case {
    int b0, b1, count;
  } cases[] = {{0x10, 0x27, 10000}, {0xFF, 0xFF, -1}, {0x00, 0x80, -32768}, {0xFF, 0x7F, 32767},
               {0x00, 0x00, 0},     {0x01, 0x00, 1}};
  for (const Case& c : cases) EXPECT_EQ(c.count, decodeDownloadCount(bytes({c.b0, c.b1}).data())) << c.count;
}

// Each text field ends at its first NUL and never reaches past its width
// into the field after it.
TEST(FileInfoRecord, TextFieldsEndAtFirstNul) {
  struct Case {
    std::string field;  // the field's first bytes; the rest are not NUL
    std::string text;   // its text, or, when it has no NUL, its first bytes
  } cases[] = {
      {std::string("ABC\0XYZ", 7), "ABC"},
      {std::string(30, '\0'), ""},
      {std::string("\0SYSOP", 6), ""},
      // Without a NUL the field stays as it is, control bytes and trailing
      // blanks and all, the width's last byte included.
      {"\t\r\x01" + std::string(27, ' '), "\t\r\x01" + std::string(27, ' ')},
      {std::string(29, 'x') + 'y', std::string(29, 'x') + 'y'},
  };
  struct Field {
    int offset;
    int width;
    std::string_view (FileInfoRecord::*text)() const;
  } fields[] = {
      {kDescriptionLine1Offset, kDescriptionWidth, &FileInfoRecord::descriptionLine1},
      {kDescriptionLine2Offset, kDescriptionWidth, &FileInfoRecord::descriptionLine2},
      {kUploaderNameOffset, kUploaderNameWidth, &FileInfoRecord::uploaderName},
  };
  for (const Field& field : fields) {
    for (const Case& c : cases) {
      // The bytes around the field are not NUL: a search that strays finds none.
      FileInfoRecord record;
      record.bytes.fill('#');
      std::copy(c.field.begin(), c.field.end(), record.bytes.begin() + field.offset);
      std::string expected = c.text;
      if (c.text.size() == c.field.size()) expected.resize(static_cast<size_t>(field.width), '#');
      EXPECT_EQ(expected, (record.*field.text)()) << field.offset << " " << testing::PrintToString(c.field);
    }
  }
}

TEST(FileInfoRecord, FieldsDecodeAtTheirOffsets) {
  FileInfoValues values;
  values.name = "TETRIX.ZIP";
  values.areaLetter = 'c';
  values.date = "05-30-90";
  values.description1 = "Falling blocks puzzle game";
  values.description2 = "Great with a joystick";
  values.uploader = "LISA MARTIN";
  values.downloads = -2;
  values.size = 7245;
  FileInfoRecord record{};
  std::string raw = fileInfoRecord(values);
  std::copy(raw.begin(), raw.end(), record.bytes.begin());

  EXPECT_EQ(std::string("TETRIX.ZIP\0\0\0", 13), record.fileName());
  EXPECT_EQ("05-30-90", record.uploadDate());
  EXPECT_EQ("Falling blocks puzzle game", record.descriptionLine1());
  EXPECT_EQ("Great with a joystick", record.descriptionLine2());
  EXPECT_EQ("LISA MARTIN", record.uploaderName());
  EXPECT_EQ('c', record.areaLetter());
  EXPECT_EQ(-2, record.downloadCount());
  EXPECT_EQ(7245.0f, record.fileSize());
}

TEST(FileInfoRecord, UploadDateKeepsNulBytes) {
  FileInfoRecord record{};
  std::string date("05\0" "30\0" "90", 8);
  std::copy(date.begin(), date.end(), record.bytes.begin() + kUploadDateOffset);
  EXPECT_EQ(date, record.uploadDate());
}

}  // namespace
}  // namespace velmorix
