// NEWFILES.XML in a real feed reader: Python's feedparser reads what the
// program wrote (tests/support/feed_facts.py) and reports what a reader
// gets. Skipped, saying why, without python3 or python3-feedparser.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "support/fixture.h"
#include "support/harness.h"
#include "support/windows_skip.h"

namespace velmorix {
namespace {

using nlohmann::json;

const std::map<std::string, std::string> kJune2nd1990 = {{"SOURCE_DATE_EPOCH", "644328000"}};
const std::map<std::string, std::string> kJune9th1990 = {{"SOURCE_DATE_EPOCH", "644932800"}};
const std::string kFeedFacts = VELMORIX_SOURCE_DIR "/tests/support/feed_facts.py";

// What the reader made of a board's feed, put in `facts`; left empty when
// the reader fails, and the test skipped, saying why, when it cannot be
// asked.
void readFeed(const std::string& board, std::optional<json>& facts) {
  facts.reset();
  ProcessResult result;
  try {
    result = runCommand(board, {VELMORIX_PYTHON, kFeedFacts, board + "/NEWFILES.XML"});
  } catch (const std::exception&) {
    GTEST_SKIP() << "python3 is not installed (Debian: python3)";
  }
  if (result.status == 77) GTEST_SKIP() << result.err;
  EXPECT_EQ(0, result.status) << result.err;
  if (result.status == 0) facts = json::parse(result.out);
}

// A feed the reader took without complaint, as Atom 1.0, and that a strict
// XML parser takes too.
void expectReadQuietly(const json& facts) {
  EXPECT_FALSE(facts["bozo"].get<bool>()) << facts["bozoException"];
  EXPECT_EQ("atom10", facts["version"]);
  EXPECT_EQ(true, facts["wellFormed"]) << facts["wellFormed"];
}

std::vector<std::string> entryValues(const json& facts, const char* key) {
  std::vector<std::string> values;
  for (const json& entry : facts["entries"]) values.push_back(entry[key].is_string() ? entry[key] : "");
  return values;
}

// The sample board's new files, newest first and those of a day in name
// order, read alike a week later: the same entries keep their ids, the
// feed its own, and only the feed's updated moves with the run's day.
TEST(FeedInReader, SampleBoardNewestFirstWithIdsThatStay) {
  SKIP_ON_WINDOWS("python3 and its feed reader, programs of the Linux host");
  std::string board = makeSampleBoard();
  ProcessResult run = runVelmorix(board, {"NO", "HT", "NEW"}, kJune2nd1990);
  ASSERT_EQ(0, run.status) << run.err;
  std::optional<json> first;
  readFeed(board, first);
  if (!first) return;
  run = runVelmorix(board, {"NO", "HT", "NEW14"}, kJune9th1990);
  ASSERT_EQ(0, run.status) << run.err;
  std::optional<json> later;
  readFeed(board, later);
  ASSERT_TRUE(later);

  expectReadQuietly(*first);
  expectReadQuietly(*later);
  EXPECT_EQ("Sample Board File Library", (*first)["title"]);
  EXPECT_EQ("1990-06-02T00:00:00Z", (*first)["updated"]);
  EXPECT_EQ("1990-06-09T00:00:00Z", (*later)["updated"]);
  EXPECT_EQ((*first)["id"], (*later)["id"]);
  EXPECT_EQ(json::array(), (*first)["links"]);  // no address to link to

  const std::vector<std::string> titles = {"BBSLIST.TXT",  "VGADEMO.ZIP",  "LIST77.ZIP",  "NEWUSER.TXT",
                                           "ARCTOOL2.ZIP", "FRACTALS.ZIP", "SHUTTLE.GIF", "ZMODEM3.ZIP"};
  EXPECT_EQ(titles, entryValues(*first, "title"));
  EXPECT_EQ(std::vector<std::string>({"1990-06-02T00:00:00Z", "1990-06-02T00:00:00Z", "1990-06-01T00:00:00Z",
                                      "1990-06-01T00:00:00Z", "1990-05-30T00:00:00Z", "1990-05-30T00:00:00Z",
                                      "1990-05-30T00:00:00Z", "1990-05-28T00:00:00Z"}),
            entryValues(*first, "updated"));
  const json& archive = (*first)["entries"][4];
  EXPECT_EQ("Archive toolkit 2.0: pack, list, test\nHandles all the common archive formats", archive["summary"]);
  EXPECT_EQ("JIM BRADLEY", archive["author"]);

  std::vector<std::string> ids = entryValues(*first, "id");
  EXPECT_EQ(ids, entryValues(*later, "id"));
  EXPECT_EQ(ids.size(), std::set<std::string>(ids.begin(), ids.end()).size());
  // The name-based UUID of "B/BBSLIST.TXT/1990-06-02": the same in every
  // version of the program, or every reader would show the file again.
  EXPECT_EQ("urn:uuid:d655d12a-4a7d-5298-bf45-aa5a1e9c26db", ids[0]);
  EXPECT_EQ("urn:uuid:e26450a9-bb56-5bc0-b219-20d6c382d16d", (*first)["id"]);

  // The page of the new files names the feed for readers that look there.
  EXPECT_NE(std::string::npos,
            readFile(board + "/NEWFILES.HTM")
                .find("<link rel=\"alternate\" type=\"application/atom+xml\" href=\"NEWFILES.XML\""));
}

// With the address of the board's directory the feed links to itself and
// to its page, each entry to its file where the page links it, and the ids
// are tag URIs of the address's host (lower case) and path.
TEST(FeedInReader, LinksAndTagIdsWithTheBoardsAddress) {
  SKIP_ON_WINDOWS("python3 and its feed reader, programs of the Linux host");
  std::string board = makeSampleBoard();
  std::map<std::string, std::string> environment = kJune2nd1990;
  environment["VELMORIX_URL"] = "https://BBS.example.org/files";
  ProcessResult run = runVelmorix(board, {"NO", "HT", "NEW"}, environment);
  ASSERT_EQ(0, run.status) << run.err;
  std::optional<json> facts;
  readFeed(board, facts);
  if (!facts) return;
  expectReadQuietly(*facts);
  EXPECT_EQ(json({{{"rel", "self"}, {"type", "application/atom+xml"},
                   {"href", "https://BBS.example.org/files/NEWFILES.XML"}},
                  {{"rel", "alternate"}, {"type", "text/html"},
                   {"href", "https://BBS.example.org/files/NEWFILES.HTM"}}}),
            (*facts)["links"]);
  std::string page = readFile(board + "/NEWFILES.HTM");
  int linked = 0;
  for (const json& entry : (*facts)["entries"]) {
    std::string name = entry["title"];
    SCOPED_TRACE(name);
    EXPECT_EQ(0u, entry["id"].get<std::string>().find("tag:bbs.example.org,1990-"));
    if (entry["links"].empty()) {  // not in its area's directory: no link, its text as content
      EXPECT_EQ(std::string::npos, page.find("\">" + name + "</a>"));
      EXPECT_EQ(json({entry["summary"]}), entry["content"]);
      continue;
    }
    ++linked;
    std::string href = entry["links"][0]["href"];
    EXPECT_EQ("alternate", entry["links"][0]["rel"]);
    EXPECT_NE(std::string::npos, page.find("<a href=\"" + href + "\">" + name + "</a>"));
  }
  EXPECT_EQ(7, linked);  // all but FRACTALS.ZIP, which its directory lacks
  EXPECT_EQ("tag:bbs.example.org,1990-06-02:/files/B/BBSLIST.TXT", (*facts)["entries"][0]["id"]);
  EXPECT_EQ("https://BBS.example.org/files/areas/comms/bbslist.txt", (*facts)["entries"][0]["links"][0]["href"]);
}

// Markup, the end of a CDATA section and every control byte in the board's
// texts reach the reader as the text they are, control bytes as the glyphs
// the page shows; the XML stays well-formed. Files of no named area, or
// whose date is no date, are not in the feed.
TEST(FeedInReader, HostileTextsStayText) {
  SKIP_ON_WINDOWS("python3 and its feed reader, programs of the Linux host");
  std::string controls;
  for (int byte = 1; byte < 32; ++byte) controls += static_cast<char>(byte);
  controls += '\x7f';
  FileInfoValues markup = fileIn('A', "A&B<C>.ZIP");
  markup.date = "06-01-90";
  markup.description1 = "]]> <script>alert(1)</script> &amp;";
  markup.description2 = controls;
  markup.uploader = "\x1b[31m\"O'NEIL\" \xDA\xC4";
  FileInfoValues noDate = fileIn('A', "NODATE.ZIP");
  noDate.date = "13-45-90";
  FileInfoValues noArea = fileIn('Q', "NOAREA.ZIP");
  noArea.date = "06-01-90";

  std::string board = makeScratchDirectory();
  writeFile(board + "/FILEINFO.DAT", fileInfoOf({markup, noDate, noArea}));
  writeFile(board + "/SORT.DTA", "<b>Board</b> \x01 & \x1b]0;x\x07\r\nA C:\\A Area\r\n");
  ProcessResult run = runVelmorix(board, {"NO", "HT", "NEW"}, kJune2nd1990);
  ASSERT_EQ(0, run.status) << run.err;
  std::optional<json> facts;
  readFeed(board, facts);
  if (!facts) return;
  expectReadQuietly(*facts);
  EXPECT_EQ("<b>Board</b> ☺ & ←]0;x•", (*facts)["title"]);
  ASSERT_EQ(1u, (*facts)["entries"].size());
  const json& entry = (*facts)["entries"][0];
  EXPECT_EQ("A&B<C>.ZIP", entry["title"]);
  EXPECT_EQ("]]> <script>alert(1)</script> &amp;\n☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂", entry["summary"]);
  EXPECT_EQ("←[31m\"O'NEIL\" ┌─", entry["author"]);
}

}  // namespace
}  // namespace velmorix
