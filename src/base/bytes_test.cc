#include "base/bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velmorix {
namespace {

// Every field length from 1 to 41, the wanted byte at every position or
// nowhere, beside fillers that a word-at-a-time search could take for it:
// its neighbours in value, bytes with the high bit set, a second match.
TEST(BytesTest, FindByteIsTheFirstMatchWhateverSurroundsIt) {
  for (char wanted : {'\0', '.'}) {
    for (char filler : {'\x01', '\xff', '\x80', static_cast<char>(wanted + 1), static_cast<char>(wanted - 1), 'A'}) {
      for (size_t n = 1; n <= 41; ++n) {
        for (size_t at = 0; at <= n; ++at) {
          std::string field(n, filler);
          if (at < n) field[at] = wanted;
          // A later match and a byte one above the wanted right after it.
          if (at + 2 < n) field[at + 2] = wanted;
          if (at + 1 < n) field[at + 1] = static_cast<char>(wanted + 1);
          SCOPED_TRACE(testing::Message() << "n " << n << " at " << at << " filler " << int(filler));
          size_t expected = static_cast<size_t>(std::find(field.begin(), field.end(), wanted) - field.begin());
          EXPECT_EQ(expected, findByte(field.data(), n, wanted));
        }
      }
    }
  }
}

// A record text of every width it is put whole at, its NUL at every place
// or none: the bytes before the NUL, blanks after them to the width, and
// not a byte written outside the field's place. The field ends its buffer,
// so that a read past it would be caught by the address checks.
TEST(BytesTest, KeepFieldTextBlanksFromTheFirstNul) {
  for (size_t width = 16; width <= 48; ++width) {
    for (size_t at = 0; at <= width; ++at) {
      // Bytes of every kind: printable, with the high bit set, blanks.
      std::string field(width, ' ');
      for (size_t i = 0; i < width; i += 3) field[i] = static_cast<char>('!' + i);
      for (size_t i = 1; i < width; i += 3) field[i] = static_cast<char>(0x80 + i);
      if (at < width) field[at] = '\0';
      if (at + 2 < width) field[at + 2] = '\0';
      std::vector<char> bytes(field.begin(), field.end());
      std::string line(width + 2, '#');
      keepFieldText(line.data() + 1, bytes.data(), width);
      std::string expected = field.substr(0, at);
      expected.resize(width, ' ');
      SCOPED_TRACE(testing::Message() << "width " << width << " nul at " << at);
      EXPECT_EQ("#" + expected + "#", line);
    }
  }
}

}  // namespace
}  // namespace velmorix
