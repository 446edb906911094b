#include "base/bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

}  // namespace
}  // namespace velmorix
