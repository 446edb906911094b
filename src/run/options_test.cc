/*
 * Checks how a command tail becomes the settings of a run, which warnings it raises, and which
 * words ask for help or the version. The table tests pass each tail through optionsOf, and flags
 * turns the settings into one string to compare. The later tests call the cutting, splitting, help
 * and version functions directly.
 */
#include "run/options.h"

#include <gtest/gtest.h>

#include "support/memory_out.h"

namespace velmorix {
namespace {

// The switches come out in this fixed order, whatever their order in the tail, so one comparison
// also shows that no other switch was set. Brackets make an empty listing name visible as [].
std::string flags(const RunOptions& o) {
  std::string s;
  if (o.areaFiles) s += "BU ";
  if (o.layout.showUploader) s += "UN ";
  if (o.layout.noAreas) s += "NA ";
  if (o.layout.noHeaders) s += "NH ";
  if (o.fileCheck) s += "FC ";
  if (o.layout.areaDescriptions) s += "DES ";
  if (o.noListing) s += "NO ";
  if (o.webListing) s += "HT ";
  if (o.jsonListing) s += "JS ";
  if (o.healthReport) s += "HE ";
  // Tests that a number is present, not its value: NEW0 must show as NEW0, unlike a tail without
  // NEW.
  if (o.newFilesDays) s += "NEW" + std::to_string(*o.newFilesDays) + " ";
  return s + "[" + o.listingName + "]";
}

// The options of a tail, with the warnings they gave.
RunOptions optionsOf(std::string_view tail, std::string* warned = nullptr) {
  MemoryOut out;
  Warnings warnings(out, false);
  RunOptions options = readRunOptions(tail, warnings);
  if (warned != nullptr) *warned = out.str();
  return options;
}

TEST(RunOptionsTest, SwitchWords) {
  // Switches match by prefix, and a later word replaces an earlier value. A takes the rest of its
  // word as the name, so AREA.TXT gives REA.TXT and ABU does not set BU. HELP begins with HE and
  // asks for the health report. NEW2.5 stops at the point and gives 2; the days are capped after
  // each digit, so a long run of nines ends at 99999 without overflow.
  struct Case {
    const char* tail;
    const char* expected;
  } cases[] = {
      {"", "[ALLFILES.TXT]"},
      {" \t  \t ", "[ALLFILES.TXT]"},
      {"ABU", "[BU]"},
      {"AREA.TXT", "[REA.TXT]"},
      {"NOHEADERS", "NO [ALLFILES.TXT]"},
      {"NAMES BUILD DESC UNIX FCX", "BU UN NA FC DES [ALLFILES.TXT]"},
      {"D DE N B U F", "[ALLFILES.TXT]"},
      {"bu na", "BU NA [ALLFILES.TXT]"},
      {"BUFC", "BU [ALLFILES.TXT]"},
      {"aa:list.txt", "[A:LIST.TXT]"},
      {"a:list.txt", "[:LIST.TXT]"},
      {"A", "[]"},
      {"AFIRST.TXT ASECOND.TXT", "[SECOND.TXT]"},
      {"NH\tNH   UN", "UN NH [ALLFILES.TXT]"},
      {"1 2 3 4 5 6 7 8 9 10 FC", "[ALLFILES.TXT]"},
      {"1 2 3 4 5 6 7 8 9 FC NH", "FC [ALLFILES.TXT]"},
      {"BU\rFC", "BU [ALLFILES.TXT]"},
      {"html json NO", "NO HT JS [ALLFILES.TXT]"},
      {"H J AHT", "[HT]"},
      {"health h", "HE [ALLFILES.TXT]"},
      {"HELP", "HE [ALLFILES.TXT]"},
      {"new", "NEW7 [ALLFILES.TXT]"},
      {"NEW30 NO", "NO NEW30 [ALLFILES.TXT]"},
      {"NEW0", "NEW0 [ALLFILES.TXT]"},
      {"NEWFILES", "NEW7 [ALLFILES.TXT]"},
      // Days that are no whole number are taken as they always were (and
      // warned of): the digits right after NEW, else 7.
      {"NEW12X", "NEW12 [ALLFILES.TXT]"},
      {"NEW-5", "NEW7 [ALLFILES.TXT]"},
      {"NEW3 NEW2.5", "NEW2 [ALLFILES.TXT]"},
      {"NEW3 NEW", "NEW7 [ALLFILES.TXT]"},
      {"NEW99999999999999999999", "NEW99999 [ALLFILES.TXT]"},
      {"NE NEXT", "[ALLFILES.TXT]"},
      {"ANEWFILES.TXT", "[NEWFILES.TXT]"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, flags(optionsOf(c.tail))) << '"' << c.tail << '"';
}

// A word no switch takes, and the words past the tenth, are still ignored,
// but a warning names them: FX for FC would otherwise skip the check unsaid.
TEST(RunOptionsTest, WordsThatMeanNothingAreWarnedOf) {
  // An empty text stands for no warning. Words are named upper-cased, with an escape byte spelled
  // out. In the last tail, 1 and nine BU fill the ten words, so FC and NH share one warning.
  struct Case {
    const char* tail;
    const char* warned;
  } cases[] = {
      {"BU FC ALIST.TXT", ""},
      {"FX bu", "velmorix: warning: switch word means nothing, ignored: FX\n"},
      {"NEW NEW30 NEWFILES", ""},
      {"NEW-5 new3x NEW+3",
       "velmorix: warning: the days after NEW are not a whole number; taken as 7 days: NEW-5\n"
       "velmorix: warning: the days after NEW are not a whole number; taken as 3 days: NEW3X\n"
       "velmorix: warning: the days after NEW are not a whole number; taken as 7 days: NEW+3\n"},
      {"D \x1b[2J", "velmorix: warning: switch word means nothing, ignored: D\n"
                    "velmorix: warning: switch word means nothing, ignored: \\x1B[2J\n"},
      {"1 BU BU BU BU BU BU BU BU BU FC NH",
       "velmorix: warning: switch word means nothing, ignored: 1\n"
       "velmorix: warning: only ten switch words are read; these after them are ignored: FC NH\n"},
  };
  for (const Case& c : cases) {
    std::string warned;
    optionsOf(c.tail, &warned);
    EXPECT_EQ(c.warned, warned) << c.tail;
  }
}

TEST(RunOptionsTest, TextIsCutAtCarriageReturnOrNul) {
  // The length is given because a view made from the literal alone would end at the NUL.
  EXPECT_EQ("BU", commandLineText(std::string_view("  bu\0fc", 7)));
  EXPECT_EQ("BU", commandLineText("bu\rfc"));
  // The tab ends the skipping of leading blanks and stays in the text; splitCommandLine treats it
  // as a separator later.
  EXPECT_EQ("\tBU", commandLineText("  \tbu"));
}

TEST(RunOptionsTest, SplitKeepsTheFirstWordsUpToTheLimit) {
  EXPECT_EQ((std::vector<std::string>{"A", "B"}), splitCommandLine("a b c", 2));
  EXPECT_EQ((std::vector<std::string>{"WORD1", "W\xe9"}), splitCommandLine("\t word1 \t w\xe9  ", 10));
  EXPECT_TRUE(splitCommandLine("  ", 10).empty());
}

TEST(RunOptionsTest, HelpAndVersionWords) {
  EXPECT_TRUE(wantsHelp("BU /?"));
  EXPECT_TRUE(wantsHelp("-h"));
  EXPECT_TRUE(wantsHelp("--help"));
  // These words must match whole, unlike the switches, which match by prefix.
  EXPECT_FALSE(wantsHelp("/?X -HELP"));
  EXPECT_TRUE(wantsVersion("--version"));
  EXPECT_FALSE(wantsVersion("--versions"));
}

}  // namespace
}  // namespace velmorix
