#include "host/memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace velmorix {
namespace {

// Populating a block's pages changes none of its bytes, nor any byte
// of the pages it shares with its neighbours, whatever its start and
// length: none, less than a page, pages wholly inside and beyond, for
// pages of 4, 16 and 64 KB alike.
TEST(PopulateMemory, LeavesEveryByteAsItWas) {
  std::vector<unsigned char> memory(512 * 1024);
  for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<unsigned char>(i * 7 + 3);
  const std::vector<unsigned char> before = memory;
  const struct {
    size_t start;
    size_t length;
  } cases[] = {{0, 0}, {1, 1}, {100, 4000}, {5, 4096}, {4095, 8194}, {16383, 32770},
                {100, 65000}, {65535, 131074}, {0, memory.size()}, {3000, 300000}};
  for (const auto& c : cases) {
    populateMemory(memory.data() + c.start, c.length);
    ASSERT_EQ(before, memory) << c.start << " " << c.length;
  }
}

}  // namespace
}  // namespace velmorix
