#include "base/sha1.h"

#include <gtest/gtest.h>

#include <string>

namespace velmorix {
namespace {

std::string hex(const Sha1Digest& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : digest) text += {kHex[byte >> 4], kHex[byte & 0x0F]};
  return text;
}

// The three messages of FIPS 180's examples, and lengths about the padding's
// edges (the digests of those from another implementation): 55 bytes take
// one block with the length, 56 need a second, 64 fill a block exactly.
TEST(Sha1, DigestsOfTheStandardsExamplesAndThePaddingEdges) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
      {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
      {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.digest, hex(sha1(c.message))) << c.message.size() << " bytes";
}

}  // namespace
}  // namespace velmorix
