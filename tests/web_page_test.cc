// The web page in a real browser: headless Chromium loads what the program
// wrote and reports what a reader gets (tests/support/page_facts.py). The
// tests are skipped, saying why, where python3 or chromium is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "support/fixture.h"
#include "support/harness.h"

namespace velmorix {
namespace {

using nlohmann::json;

const std::map<std::string, std::string> kJune2nd1990 = {{"SOURCE_DATE_EPOCH", "644328000"}};
const std::string kPageFacts = VELMORIX_SOURCE_DIR "/tests/support/page_facts.py";

// What the browser made of a page, or nothing when it cannot be asked; the
// reason is then in `skipped`.
std::optional<json> pageFacts(const std::string& page, const std::string& screenshot, std::string& skipped) {
  std::vector<std::string> command = {"python3", kPageFacts, page};
  if (!screenshot.empty()) command.push_back(screenshot);
  ProcessResult result;
  try {
    result = runCommand(std::filesystem::path(page).parent_path().string(), command);
  } catch (const std::exception&) {
    skipped = "python3 is not installed (Debian: python3)";
    return std::nullopt;
  }
  if (result.status == 77) {
    skipped = "chromium is not installed (Debian: chromium): " + result.err;
    return std::nullopt;
  }
  EXPECT_EQ(0, result.status) << result.err;
  if (result.status != 0) return std::nullopt;
  return json::parse(result.out);
}

// A page that loaded as a self-contained file: nothing logged, nothing
// thrown, nothing fetched.
void expectQuietLoad(const json& facts) {
  EXPECT_EQ(json::array(), facts["console"]) << facts["console"].dump(1);
  EXPECT_EQ(json::array(), facts["exceptions"]);
  EXPECT_EQ(json::array(), facts["requests"]);
  EXPECT_EQ("UTF-8", facts["charset"]);
  EXPECT_TRUE(facts["filterShown"].get<bool>());
}

// One row as a reader sees it.
struct Row {
  std::string name, size, date, downloads, line1, line2, section;
};

Row rowOf(const json& row) {
  EXPECT_EQ(5, row["count"]);
  EXPECT_EQ("files downloads", row["table"]);
  std::vector<std::string> cells = row["cells"];
  std::vector<std::string> lines = row["description"];
  EXPECT_EQ(2u, lines.size());
  cells.resize(4);
  lines.resize(2);
  return Row{cells[0], cells[1], cells[2], cells[3], lines[0], lines[1], row["section"]};
}

bool operator==(const Row& a, const Row& b) {
  return std::tie(a.name, a.size, a.date, a.downloads, a.line1, a.line2, a.section) ==
         std::tie(b.name, b.size, b.date, b.downloads, b.line1, b.line2, b.section);
}

std::ostream& operator<<(std::ostream& out, const Row& r) {
  return out << r.section << " | " << r.name << " | " << r.size << " | " << r.date << " | " << r.downloads << " | "
             << r.line1 << " | " << r.line2;
}

FileInfoValues file(char letter, const std::string& name, double size, const std::string& line1,
                    const std::string& line2, int16_t downloads) {
  FileInfoValues values = fileIn(letter, name);
  values.size = size;
  values.description1 = line1;
  values.description2 = line2;
  values.downloads = downloads;
  values.date = "05-30-90";
  return values;
}

// Markup in the descriptions shows as the text it is and runs nothing; the
// box-drawing bytes of code page 437 show as box drawing; every listed file
// is one row with its texts, in the listing's order.
TEST(WebPageInBrowser, RowsShowTheBoardsTextAndRunNothing) {
  std::string board = makeScratchDirectory();
  writeFile(board + "/FILEINFO.DAT",
            fileInfoOf({
                file('B', "SCRIPT.TXT", 45678, "<script>window.injectedScript=1</script>",
                     "<img src=x onerror=window.injectedImg=1>", 7),
                file('A', "BOXES.ZIP", 1048576, "\xDA\xC4\xC4\xBF \xC4 \xB3 \xDA", "caf\x82 na\x8Bve & \"more\" 'too'", -3),
                file('Q', "HIDDEN.ZIP", 10, "in an area no line names", "", 0),
                file('A', "ARCHIVE.ARC", 123456, "  indented  text", "", 1204),
            }));
  writeFile(board + "/SORT.DTA", "Test <b>Board</b>\r\nA C:\\A Area <i>A</i>\r\nB C:\\B Area B\r\n");
  ProcessResult run = runVelmorix(board, {"HT"}, kJune2nd1990);
  ASSERT_EQ(0, run.status) << run.err;

  std::string skipped;
  std::optional<json> facts = pageFacts(board + "/ALLFILES.HTM", "", skipped);
  if (!facts) {
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    return;
  }
  expectQuietLoad(*facts);
  EXPECT_EQ("Test <b>Board</b>", (*facts)["title"]);
  EXPECT_EQ(json::array(), (*facts)["ran"]);
  EXPECT_EQ(0, (*facts)["elements"]);
  EXPECT_EQ(json({"A AREA <I>A</I>", "B AREA B"}), (*facts)["headings"]);
  EXPECT_EQ(json({json({"A", "AREA <I>A</I>", "2", "1,172,032"}), json({"B", "AREA B", "1", "45,678"})}),
            (*facts)["contents"]);

  std::vector<Row> rows;
  for (const json& row : (*facts)["rows"]) rows.push_back(rowOf(row));
  const std::vector<Row> expected = {
      {"ARCHIVE.ARC", "123,456", "1990-05-30", "1204", "  indented  text", "", "area-A"},
      {"BOXES.ZIP", "1,048,576", "1990-05-30", "-3", "┌──┐ ─ │ ┌", "café naïve & \"more\" 'too'", "area-A"},
      {"SCRIPT.TXT", "45,678", "1990-05-30", "7", "<script>window.injectedScript=1</script>",
       "<img src=x onerror=window.injectedImg=1>", "area-B"},
  };
  EXPECT_EQ(expected, rows);
  json head = {"File", "Size", "Date", "Downloads", "Description"};
  EXPECT_EQ(json({head}), (*facts)["heads"]);
  EXPECT_EQ(json({"File areas", "Files by area"}), (*facts)["captions"]);

  // The filter box narrows the rows to those holding every word typed.
  const json& filtered = (*facts)["filtered"];
  EXPECT_EQ(json({"ARCHIVE.ARC"}), filtered["arc"]["rows"]);
  EXPECT_EQ(json({"area-A"}), filtered["arc"]["sections"]);
  EXPECT_EQ(json::array(), filtered["no such file anywhere"]["rows"]);
  EXPECT_EQ(json({"ARCHIVE.ARC", "BOXES.ZIP", "SCRIPT.TXT"}), filtered[""]["rows"]);
}

// The sample board's page loads quietly, and its picture is kept in the
// build directory for people to look at: web/ALLFILES.png, beside the page.
TEST(WebPageInBrowser, SampleBoardPageAndItsScreenshot) {
  std::string board = makeScratchDirectory();
  writeFile(board + "/SORT.DTA", readFile(VELMORIX_SOURCE_DIR "/examples/board/SORT.DTA"));
  ProcessResult made = runCommand(board, {VELMORIX_BUILD_DIR "/make-board", board});
  ASSERT_EQ(0, made.status) << made.err;
  ProcessResult run = runVelmorix(board, {"HT"}, kJune2nd1990);
  ASSERT_EQ(0, run.status) << run.err;

  std::filesystem::path kept = VELMORIX_BUILD_DIR "/web";
  std::filesystem::create_directories(kept);
  std::filesystem::copy_file(board + "/ALLFILES.HTM", kept / "ALLFILES.HTM",
                             std::filesystem::copy_options::overwrite_existing);
  std::string skipped;
  std::optional<json> facts = pageFacts(board + "/ALLFILES.HTM", (kept / "ALLFILES.png").string(), skipped);
  if (!facts) {
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    return;
  }
  expectQuietLoad(*facts);
  EXPECT_EQ(20u, (*facts)["rows"].size());  // every file but the one of area Q
  EXPECT_EQ("\x89PNG", readFile((kept / "ALLFILES.png").string()).substr(0, 4));
}

}  // namespace
}  // namespace velmorix
