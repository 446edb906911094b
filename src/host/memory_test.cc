#include "host/memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace velmorix {
namespace {

// Populating a block's pages changes none of its bytes, nor any byte
// of the pages it shares with its neighbours, whatever its start and
// length: none, less than a page, pages wholly inside and beyond.
TEST(PopulateMemory, LeavesEveryByteAsItWas) {
  std::vector<unsigned char> memory(64 * 1024);
  for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<unsigned char>(i * 7 + 3);
  const std::vector<unsigned char> before = memory;
  const struct {
    size_t start;
    size_t length;
  } cases[] = {{0, 0}, {1, 1}, {100, 4000}, {5, 4096}, {4095, 8194}, {0, memory.size()}, {3000, 50000}};
  for (const auto& c : cases) {
    populateMemory(memory.data() + c.start, c.length);
    ASSERT_EQ(before, memory) << c.start << " " << c.length;
  }
}

}  // namespace
}  // namespace velmorix
