#include "catalogue/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/name_table.h"

namespace velmorix {
namespace {

// The places the names end in when the procedure is done by exchanging
// neighbours a gap apart, as it is written: row numbers in table order.
std::vector<int> exchangedOrder(std::vector<std::string> names) {
  std::vector<int> rows(names.size());
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i) + 1;
  int count = static_cast<int>(names.size());
  for (int gap = count / 2; gap > 0; gap /= 2) {
    for (int i = 1; i <= count - gap; ++i) {
      for (int j = i; j >= 1; j -= gap) {
        if (compareNames(names[j - 1].data(), names[j + gap - 1].data()) < 0) break;
        std::swap(names[j - 1], names[j + gap - 1]);
        std::swap(rows[j - 1], rows[j + gap - 1]);
      }
    }
  }
  return rows;
}

// The radix sort leaves keys as a comparing sort does: names in no order,
// bytes every name shares, names alike in their first eight bytes and apart
// only after them, a byte past 127, tables of 0 to 3 keys and of an odd
// count, names of few characters and of any byte.
TEST(RadixSortKeys, LeavesKeysAsAComparingSortDoes) {
  std::mt19937 random(1987);
  auto keysOf = [](const std::vector<std::string>& names) {
    std::vector<NameKey> keys;
    for (size_t i = 0; i < names.size(); ++i) {
      std::string name = names[i] + std::string(kNameLength - names[i].size(), ' ');
      keys.push_back(nameKey(name.data(), static_cast<int>(i) + 1));
    }
    return keys;
  };
  std::vector<std::vector<std::string>> tables = {{}, {"ONE.ZIP"}, {"B.ZIP", "A.ZIP"}, {"C", "A", "B"}};
  std::vector<std::string> shared, alike, mixed, sixteen;
  for (int i = 0; i < 500; ++i) {
    // Sixteen characters in each of the first eight places: codes of 32
    // bits, all they may take.
    std::string name;
    for (int place = 0; place < 8; ++place) name += "0123456789ABCDEF"[random() % 16];
    sixteen.push_back(name + ".ZIP");
    shared.push_back("DISK" + std::to_string(1000 + random() % 9000) + ".ZIP");
    alike.push_back("ABCDEFGH." + std::string(1, static_cast<char>('A' + random() % 26)) + "Z" +
                    std::string(1, static_cast<char>(random() % 256)));
    name.clear();
    for (int length = 1 + static_cast<int>(random() % 12); length > 0; --length) name += static_cast<char>(random() % 256);
    mixed.push_back(name);
  }
  mixed.push_back("ODD.ONE");
  tables.push_back(shared);
  tables.push_back(alike);
  tables.push_back(mixed);
  tables.push_back(sixteen);
  for (const std::vector<std::string>& names : tables) {
    std::vector<NameKey> keys = keysOf(names);
    std::vector<NameKey> expected = keys;
    std::sort(expected.begin(), expected.end());
    std::vector<uint16_t> scratch(2 * keys.size());
    std::vector<uint32_t> codes(keys.size());
    radixSortKeys(keys.data(), keys.size(), scratch.data(), codes.data());
    EXPECT_TRUE(keys == expected) << names.size() << " keys";
  }
}

class SortByName : public testing::Test {
 protected:
  // Fills rows 1 to n with the names, each row numbered by its place.
  void fill(const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) {
      int row = static_cast<int>(i) + 1;
      catalogue.set(row, names[i].data(), names[i].size(), static_cast<unsigned char>('a' + i % 26), row);
    }
    catalogue.catalogueCount = static_cast<int>(names.size());
  }
  void sort() { sortByName(catalogue, catalogue.catalogueCount); }
  // The record numbers in table order.
  std::vector<int> order() const {
    std::vector<int> numbers;
    for (int row = 1; row <= catalogue.catalogueCount; ++row) numbers.push_back(catalogue.recordNumber(row));
    return numbers;
  }

  Catalogue catalogue;
};

// The order equal names end in belongs to the procedure and shows in every
// listing.
TEST_F(SortByName, EqualNamesEndInTheProceduresOwnOrder) {
  struct Case {
    std::vector<std::string> names;
    std::vector<int> order;
  } cases[] = {
      {{"SAME.ZIP", "SAME.ZIP"}, {2, 1}},
      {{"SAME.ZIP", "SAME.ZIP", "SAME.ZIP"}, {3, 2, 1}},
      {{"SAME.ZIP", "SAME.ZIP", "SAME.ZIP", "SAME.ZIP"}, {2, 1, 4, 3}},
      {{"SAME.ZIP", "SAME.ZIP", "SAME.ZIP", "SAME.ZIP", "SAME.ZIP"}, {1, 2, 3, 4, 5}},
      {{"B", "A", "D", "C", "A", "B"}, {2, 5, 6, 1, 4, 3}},
  };
  for (const Case& c : cases) {
    fill(c.names);
    sort();
    EXPECT_EQ(c.order, order()) << testing::PrintToString(c.names);
  }
}

TEST_F(SortByName, ComparesUnsignedBytesWithoutCaseFolding) {
  const std::vector<std::string> ascending = {
      std::string("\0", 1), " X", "A.B", "A1", "ABC", "ABC.ZIP", "ABCD", "ZZZ", "aaa", "zzz", "\x82" "ABC", "\xFF"};
  std::vector<std::string> shuffled(ascending.rbegin(), ascending.rend());
  std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
  fill(shuffled);
  sort();
  for (size_t i = 0; i < ascending.size(); ++i) {
    std::string expected = ascending[i] + std::string(13 - ascending[i].size(), ' ');
    EXPECT_EQ(expected, std::string(catalogue.name(static_cast<int>(i) + 1), 13)) << i;
  }
}

// Distinct names have one order however they are sorted; where any name
// repeats, the whole table ends in the order of exchanges, which a sort that
// keeps equal names in row order would miss. The names differ in their
// first eight bytes, only after them, or only in the last byte.
TEST_F(SortByName, EndsInTheOrderOfExchangesWhetherOrNotNamesRepeat) {
  auto padded = [](std::string name) { return name + std::string(13 - name.size(), ' '); };
  std::vector<std::string> pastTheEighth, many, oneRepeat, groups;
  for (unsigned char last : {0xFF, 0x00, 0x41, 0x80, 0x20, 0x7F}) {
    pastTheEighth.push_back("ABCDEFGH.ZI" + std::string(1, static_cast<char>(last)) + " ");
    pastTheEighth.push_back("ABCDEFGH" + std::string(1, static_cast<char>(last)) + "ZIP ");
  }
  for (int i = 0; i < kCatalogueCapacity; ++i) many.push_back(padded(std::to_string((i * 2731L) % 4001)));
  for (int i = 0; i < 40; ++i) oneRepeat.push_back(padded("F" + std::to_string((i * 17) % 40) + ".ZIP"));
  oneRepeat[31] = oneRepeat[3];
  for (int i = 0; i < 30; ++i) groups.push_back(padded("GROUP" + std::to_string(i % 3) + ".ZI" + "PQ"[i / 3 % 2]));
  struct Case {
    const char* label;
    const std::vector<std::string>& names;
    bool repeats;
  } cases[] = {
      {"distinct past the eighth byte", pastTheEighth, false},
      {"distinct, a full catalogue", many, false},
      {"one name twice", oneRepeat, true},
      {"groups, some apart only in the last byte", groups, true},
  };
  for (const Case& c : cases) {
    fill(c.names);
    sort();
    std::vector<int> expected = exchangedOrder(c.names);
    EXPECT_EQ(expected, order()) << c.label;
    for (int row = 1; row <= catalogue.catalogueCount; ++row) {
      ASSERT_EQ(c.names[static_cast<size_t>(catalogue.recordNumber(row) - 1)], std::string(catalogue.name(row), 13))
          << c.label << " row " << row;
      if (row == 1) continue;
      int step = compareNames(catalogue.name(row - 1), catalogue.name(row));
      ASSERT_TRUE(c.repeats ? step <= 0 : step < 0) << c.label << " row " << row;
    }
    // A repeating case must tell the order of exchanges from row order.
    std::vector<int> rowOrder(expected.size());
    for (size_t i = 0; i < rowOrder.size(); ++i) rowOrder[i] = static_cast<int>(i) + 1;
    std::stable_sort(rowOrder.begin(), rowOrder.end(), [&](int a, int b) {
      return compareNames(c.names[a - 1].data(), c.names[b - 1].data()) < 0;
    });
    EXPECT_EQ(!c.repeats, rowOrder == expected) << c.label;
  }
}

// Random tables holding runs of equal names, few rows of them for the
// table's length and many, of odd and even lengths: the rows end in the order
// of exchanges. The runs take the lowest name and the highest, and two names
// apart only past the eighth byte.
TEST_F(SortByName, RandomTablesWithRunsEndInTheOrderOfExchanges) {
  const std::vector<std::string> runNames = {"0", "ZZZZZZZZ.ZZZ", "ABCDEFGH.ZIP", "ABCDEFGH.ZIQ", "README.TXT"};
  struct Case {
    int count;
    int names;     // of runNames, from the last
    int repeated;  // rows given one of them
  } cases[] = {
      {4000, 1, 26}, {3999, 5, 31}, {2048, 4, 16}, {1001, 3, 7}, {257, 1, 2},
      {129, 1, 2},   {130, 2, 3},   {1280, 2, 13}, {700, 5, 300}, {300, 2, 60},
  };
  std::mt19937 random(644);
  const std::string letters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (int i = 0; i < c.count; ++i) {
      std::string name;
      for (int length = 6 + static_cast<int>(random() % 3); length > 0; --length) name += letters[random() % 36];
      name += i % 2 ? ".ZIP" : ".ARC";
      names.push_back(name + std::string(13 - name.size(), ' '));
    }
    std::vector<int> rows(static_cast<size_t>(c.count));
    for (int i = 0; i < c.count; ++i) rows[static_cast<size_t>(i)] = i;
    std::shuffle(rows.begin(), rows.end(), random);
    for (int i = 0; i < c.repeated; ++i) {
      const std::string& name = runNames[runNames.size() - 1 - static_cast<size_t>(i % c.names)];
      names[static_cast<size_t>(rows[static_cast<size_t>(i)])] = name + std::string(13 - name.size(), ' ');
    }
    fill(names);
    sort();
    EXPECT_EQ(exchangedOrder(names), order()) << c.count << " rows, " << c.repeated << " repeated";
  }
}

// Many names, many of them equal: the result is in order, in the order of
// exchanges, and every row keeps the letter and number it came with, in the
// catalogue and in a table with a 16-bit number column, as the directory
// check keeps its marks.
TEST_F(SortByName, CompanionColumnsStayWithTheirName) {
  std::mt19937 random(1990);
  const int count = 700;
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    std::string name;
    for (int length = 1 + static_cast<int>(random() % 4); length > 0; --length)
      name += "AB.z\x90"[random() % 5];
    names.push_back(name + std::string(13 - name.size(), ' '));
  }

  fill(names);
  sort();
  NameTable<int16_t, 3000> check;
  for (int row = 1; row <= count; ++row)
    check.set(row, names[row - 1].data(), 13, static_cast<unsigned char>(row % 251), static_cast<int16_t>(row));
  sortByName(check, count);

  for (int row = 1; row <= count; ++row) {
    int from = catalogue.recordNumber(row);
    EXPECT_EQ(names[from - 1], std::string(catalogue.name(row), 13));
    EXPECT_EQ('a' + (from - 1) % 26, catalogue.areaLetter(row));
    int mark = check.number(row);
    EXPECT_EQ(names[mark - 1], std::string(check.name(row), 13));
    EXPECT_EQ(mark % 251, check.letter(row));
    if (row > 1) {
      EXPECT_LE(compareNames(catalogue.name(row - 1), catalogue.name(row)), 0);
      EXPECT_EQ(0, compareNames(catalogue.name(row), check.name(row)));
    }
  }
  std::vector<int> numbers = order();
  EXPECT_EQ(exchangedOrder(names), numbers);
  std::sort(numbers.begin(), numbers.end());
  for (int i = 0; i < count; ++i) EXPECT_EQ(i + 1, numbers[i]);
}

}  // namespace
}  // namespace velmorix
