/*
 * Checks the hex form of a location and how entering a step and setting a detail change it.
 */
#include "base/location.h"

#include <gtest/gtest.h>

namespace velmorix {
namespace {

TEST(LocationTest, TextIsTwoGroupsOfFourHexDigits) {
  EXPECT_EQ("0007:0002", locationText(Location{7, 2}));
  EXPECT_EQ("000A:00FF", locationText(Location{10, 255}));
}

TEST(LocationTest, EachStepStartsAtDetailZeroAndRowsCarryTheirPart) {
  Location location;
  location.enter(kLoadingAreas);
  EXPECT_EQ("0006:0000", locationText(location));
  location.at(kReadingTitle);
  EXPECT_EQ("0006:0002", locationText(location));
  location.enter(kDirectoryCheck);
  // Row 2 and part 4 pack as 2 * 256 + 4 = 516, which is 0204 in hex.
  location.at(2, kReadingEntries);
  EXPECT_EQ("000A:0204", locationText(location));
}

}  // namespace
}  // namespace velmorix
