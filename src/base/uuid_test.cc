#include "base/uuid.h"

#include <gtest/gtest.h>

namespace velmorix {
namespace {

// The UUIDs Python's uuid.uuid5 gives for the same names: an address, the
// empty name, text beyond ASCII in UTF-8, and a name longer than a block.
TEST(NameBasedUuid, AsPythonsUuid5) {
  struct Case {
    std::string name;
    const char* uuid;
  };
  const Case cases[] = {
      {"https://bbs.example.org/NEWFILES.XML", "159e360b-c0e8-57f1-8ee3-cedce15df78a"},
      {"", "1b4db7eb-4057-5ddf-91e0-36dec72071f5"},
      {"\u263a caf\u00e9", "8cfcc77d-7206-5118-b875-37ee3f8bcf86"},
      {std::string(100, 'x'), "c4956a8f-abe3-5d39-8dfa-4bf25e22e84b"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.uuid, uuidText(nameBasedUuid(kUrlNamespace, c.name))) << c.name;
}

}  // namespace
}  // namespace velmorix
