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
#include "support/windows_skip.h"

namespace velmorix {
namespace {

using nlohmann::json;

const std::map<std::string, std::string> kJune2nd1990 = {{"SOURCE_DATE_EPOCH", "644328000"}};
const std::string kPageFacts = VELMORIX_SOURCE_DIR "/tests/support/page_facts.py";

// What the browser made of a page, or nothing when it cannot be asked; the
// reason is then in `skipped`. `options` are page_facts.py's own.
std::optional<json> pageFacts(const std::string& page, const std::string& screenshots, std::string& skipped,
                              const std::vector<std::string>& options = {}) {
  std::vector<std::string> command = {VELMORIX_PYTHON, kPageFacts, page};
  if (!screenshots.empty()) command.push_back(screenshots);
  command.insert(command.end(), options.begin(), options.end());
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
// thrown, nothing fetched; its filter shown when it lists files. Its first
// link leads to the files, every table has a caption and every header a
// scope.
void expectQuietLoad(const json& facts, bool withFilter = true) {
  EXPECT_EQ(json({"Skip to the files", "main"}), facts["skip"]);
  EXPECT_EQ(0, facts["unscoped"]);
  EXPECT_EQ(0, facts["uncaptioned"]);
  EXPECT_EQ(json::array(), facts["console"]) << facts["console"].dump(1);
  EXPECT_EQ(json::array(), facts["exceptions"]);
  EXPECT_EQ(json::array(), facts["requests"]);
  EXPECT_EQ("UTF-8", facts["charset"]);
  EXPECT_EQ(withFilter, facts["filterShown"].get<bool>());
  if (withFilter) {
    EXPECT_EQ(json({"Filter files"}), facts["filterLabel"]);
    EXPECT_EQ("polite", facts["countLive"]);
  }
}

// The errors a conforming HTML5 parser (html5lib, as strict as the
// standard's parsing rules) finds in a page, one a line; nothing when it
// cannot be asked, the reason then in `skipped`.
std::optional<std::string> parseErrors(const std::string& page, std::string& skipped) {
  const std::string script =
      "import sys\n"
      "try:\n"
      "    import html5lib\n"
      "except ImportError:\n"
      "    sys.exit(77)\n"
      "parser = html5lib.HTMLParser(strict=False)\n"
      "parser.parse(open(sys.argv[1], 'rb'), transport_encoding='utf-8')\n"
      "for position, code, values in parser.errors:\n"
      "    print(position, code, values)\n";
  ProcessResult result;
  try {
    result = runCommand(std::filesystem::path(page).parent_path().string(), {VELMORIX_PYTHON, "-c", script, page});
  } catch (const std::exception&) {
    skipped = "python3 is not installed (Debian: python3)";
    return std::nullopt;
  }
  if (result.status == 77) {
    skipped = "html5lib is not installed (Debian: python3-html5lib)";
    return std::nullopt;
  }
  EXPECT_EQ(0, result.status) << result.err;
  return result.out;
}

// The columns of the file rows as laid out on one screen: each column's
// cells all at one place and of one width, whatever area they are in.
void expectColumnsLineUp(const json& layout) {
  ASSERT_FALSE(layout["columns"].empty());
  for (const json& column : layout["columns"]) {
    EXPECT_EQ(1u, column["lefts"].size()) << column.dump();
    EXPECT_EQ(1u, column["widths"].size()) << column.dump();
  }
}

// A page no wider than the screen: nothing to scroll sideways to.
void expectNoSidewaysScroll(const json& layout) {
  EXPECT_LE(layout["scrollWidth"].get<int>(), layout["width"].get<int>()) << layout["wide"].dump(1);
  EXPECT_EQ(json::array(), layout["wide"]);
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
  SKIP_ON_WINDOWS("python3 and chromium, programs of the Linux host");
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
  EXPECT_EQ(json::array({json::array({"1990-05-30", "1990-05-30"}), json::array({"1990-05-30", "1990-05-30"}),
                         json::array({"1990-05-30", "1990-05-30"}), json::array({"1990-06-02", "1990-06-02"})}),
            (*facts)["times"]);

  // The filter box narrows the rows to those holding every word typed.
  const json& filtered = (*facts)["filtered"];
  EXPECT_EQ(json({"ARCHIVE.ARC"}), filtered["arc"]["rows"]);
  EXPECT_EQ(json({"area-A"}), filtered["arc"]["sections"]);
  EXPECT_EQ(json::array(), filtered["no such file anywhere"]["rows"]);
  EXPECT_EQ(json({"ARCHIVE.ARC", "BOXES.ZIP", "SCRIPT.TXT"}), filtered[""]["rows"]);
}

// Words too long for a phone's line, in every place board text shows.
const std::string kLongWord = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD";

// On a desktop and in a narrow window the columns stand at one place from
// area to area, however long their texts; on a phone each file is a
// block whose numbers say what they are; and no screen scrolls sideways,
// whatever the layout, the widest (new files with uploaders) included.
TEST(WebPageInBrowser, ColumnsLineUpAndPhonesNeedNoSidewaysScroll) {
  SKIP_ON_WINDOWS("python3 and chromium, programs of the Linux host");
  std::string board = makeScratchDirectory();
  std::vector<FileInfoValues> files = {
      file('A', "A.TXT", 0, "short", "", 0),
      file('A', "LONGWORDS.ZIP", 123456789012.0, kLongWord, kLongWord, -32768),
      file('B', "B.ZIP", 5, "a description of many short words that fills the line", "", 32767),
      file('C', "NODATE.ZIP", 1048576, "", "", 1),
  };
  files[1].uploader = kLongWord.substr(0, 30);
  files[3].date = "13-45-90";
  writeFile(board + "/FILEINFO.DAT", fileInfoOf(files));
  writeFile(board + "/SORT.DTA", kLongWord + "\r\nA C:\\A " + kLongWord +
                                     "\r\nB C:\\B B\r\nC C:\\C Games of every kind\r\nD C:\\D Empty\r\n");
  const json none = "none", size = "\"Size\"", date = "\"Date\"", downloads = "\"Downloads\"",
             uploader = "\"Uploader\"", area = "\"Area\"";
  const struct {
    std::vector<std::string> tail;
    std::string page;
    json phoneLabels;  // each column's one label on a phone
    size_t rows, times;  // file rows, and <time> elements besides the footer's
  } cases[] = {
      {{"HT"}, "ALLFILES.HTM", {{none}, {size}, {date}, {downloads}, {none}}, 4, 3},
      {{"HT", "UN"}, "ALLFILES.HTM", {{none}, {size}, {date}, {uploader}, {none}}, 4, 3},
      {{"HT", "NA"}, "ALLFILES.HTM", {{none}, {size}, {date}, {downloads}, {none}}, 4, 3},
      {{"HT", "UN", "NEW"}, "NEWFILES.HTM", {{none}, {size}, {date}, {uploader}, {area}, {none}}, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail.back());
    ProcessResult run = runVelmorix(board, c.tail, kJune2nd1990);
    ASSERT_EQ(0, run.status) << run.err;
    std::string skipped;
    std::optional<json> facts = pageFacts(board + "/" + c.page, "", skipped);
    if (!facts) {
      if (!skipped.empty()) GTEST_SKIP() << skipped;
      return;
    }
    expectQuietLoad(*facts);
    ASSERT_EQ(c.rows, (*facts)["rows"].size());
    for (const char* screen : {"desktop", "narrow"}) {
      SCOPED_TRACE(screen);
      const json& layout = (*facts)["layout"][screen];
      expectColumnsLineUp(layout);
      expectNoSidewaysScroll(layout);
      EXPECT_TRUE(layout["headShown"].get<bool>());
      for (const json& labels : layout["labels"]) EXPECT_EQ(json({none}), labels);
    }
    const json& phone = (*facts)["layout"]["phone"];
    expectNoSidewaysScroll(phone);
    EXPECT_FALSE(phone["headShown"].get<bool>());
    EXPECT_EQ(c.phoneLabels, phone["labels"]);
    // A date that is none shows as stored, with no <time>.
    if (c.page == "ALLFILES.HTM") {
      EXPECT_EQ("13-45-90", (*facts)["rows"][3]["cells"][2]);
    }
    EXPECT_EQ(c.times, (*facts)["times"].size() - 1);
  }
}

// The page of new files: one table, newest first, the area a column that
// a phone labels; with no new file a line that says so, and no table.
TEST(WebPageInBrowser, NewFilesNewestFirstOrNoneSince) {
  SKIP_ON_WINDOWS("python3 and chromium, programs of the Linux host");
  std::string board = makeScratchDirectory();
  std::vector<FileInfoValues> files = {
      file('A', "OLDER.ZIP", 10, "", "", 1),  file('B', "NEWEST.ZIP", 20, kLongWord, "", 2),
      file('A', "MIDDLE.ZIP", 30, "", "", 3), file('C', "ALSOMID.ZIP", 40, "", "", 4),
      file('A', "ANCIENT.ZIP", 50, "", "", 5),
  };
  const char* dates[] = {"05-27-90", "06-02-90", "05-30-90", "05-30-90", "01-01-90"};
  for (size_t i = 0; i < files.size(); ++i) files[i].date = dates[i];
  writeFile(board + "/FILEINFO.DAT", fileInfoOf(files));
  writeFile(board + "/SORT.DTA", "New\r\nA C:\\A Utilities\r\nB C:\\B " + kLongWord + "\r\nC C:\\C Games\r\n");
  ProcessResult run = runVelmorix(board, {"HT", "NEW"}, kJune2nd1990);
  ASSERT_EQ(0, run.status) << run.err;
  std::string skipped;
  std::optional<json> facts = pageFacts(board + "/NEWFILES.HTM", "", skipped);
  if (!facts) {
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    return;
  }
  expectQuietLoad(*facts);
  std::vector<std::string> names, areas;
  for (const json& row : (*facts)["rows"]) {
    names.push_back(row["cells"][0]);
    areas.push_back(row["cells"][4]);
  }
  EXPECT_EQ((std::vector<std::string>{"NEWEST.ZIP", "ALSOMID.ZIP", "MIDDLE.ZIP", "OLDER.ZIP"}), names);
  EXPECT_EQ((std::vector<std::string>{"B " + kLongWord, "C GAMES", "A UTILITIES", "A UTILITIES"}), areas);
  EXPECT_EQ(json({json({"File", "Size", "Date", "Downloads", "Area", "Description"})}), (*facts)["heads"]);
  EXPECT_EQ(json({"New files, newest first"}), (*facts)["captions"]);
  expectColumnsLineUp((*facts)["layout"]["desktop"]);
  const json& phone = (*facts)["layout"]["phone"];
  expectNoSidewaysScroll(phone);
  EXPECT_EQ(json({json({"none"}), json({"\"Size\""}), json({"\"Date\""}), json({"\"Downloads\""}), json({"\"Area\""}),
                  json({"none"})}),
            phone["labels"]);

  // Ten days later nothing is new.
  ProcessResult later = runVelmorix(board, {"HT", "NEW"}, {{"SOURCE_DATE_EPOCH", "645192000"}});
  ASSERT_EQ(0, later.status) << later.err;
  facts = pageFacts(board + "/NEWFILES.HTM", "", skipped);
  ASSERT_TRUE(facts);
  expectQuietLoad(*facts, false);
  EXPECT_EQ(json::array(), (*facts)["rows"]);
  EXPECT_EQ(json::array(), (*facts)["captions"]);
  EXPECT_EQ("No new files since 1990-06-05.", (*facts)["empty"]);
  EXPECT_EQ(json::array({json::array({"1990-06-05", "1990-06-05"}), json::array({"1990-06-12", "1990-06-12"})}),
            (*facts)["times"]);
}

// A board whose pages show uploaders (UN), for the filter: two areas, and
// texts that tell each searched field from the others, all new enough for
// NEWFILES.HTM.
std::string filterBoard() {
  std::string board = makeScratchDirectory();
  auto upload = [](char letter, const std::string& name, const std::string& line1, const std::string& line2,
                   const std::string& uploader) {
    FileInfoValues values = file(letter, name, 45678, line1, line2, 1204);
    values.uploader = uploader;
    return values;
  };
  writeFile(board + "/FILEINFO.DAT",
            fileInfoOf({
                upload('A', "PKZIP.EXE", "Packer and unpacker", "for every archive", "SUSAN ORTEGA"),
                upload('A', "LIST.COM", "Text file browser, pack", "age of tools", "JIM BRADLEY"),
                upload('B', "CHESS.ZIP", "Chess with 12 levels", "CAF\x90 edition", "SYSOP"),
                upload('B', "TETRIX.ZIP", "Falling blocks", "", "SUSAN ORTEGA"),
            }));
  writeFile(board + "/SORT.DTA", "Board\r\nA C:\\A Utilities\r\nB C:\\B Games and puzzles\r\n");
  ProcessResult run = runVelmorix(board, {"HT", "UN", "NEW7"}, kJune2nd1990);
  EXPECT_EQ(0, run.status) << run.err;
  return board;
}

// The filter matches each word typed, in any case, against the file's name,
// its two description lines (not one run into the other), its uploader and
// its area's name, and nothing else on the row; it counts what it shows,
// says when nothing matches, hides an area without a match along with the
// row naming it, and shows everything again when cleared. On the page of
// new files the area is a column, and matches as well.
TEST(WebPageInBrowser, FilterMatchesNamesDescriptionsUploadersAndAreas) {
  SKIP_ON_WINDOWS("python3 and chromium, programs of the Linux host");
  struct Case {
    std::string words;
    json rows, sections;
    std::string count;
  };
  const std::vector<Case> cases = {
      {"pkzip", {"PKZIP.EXE"}, {"area-A"}, "1 of 4 files"},
      {"UNPACKER", {"PKZIP.EXE"}, {"area-A"}, "1 of 4 files"},
      {"every archive", {"PKZIP.EXE"}, {"area-A"}, "1 of 4 files"},
      {"café", {"CHESS.ZIP"}, {"area-B"}, "1 of 4 files"},
      {"ortega", {"PKZIP.EXE", "TETRIX.ZIP"}, {"area-A", "area-B"}, "2 of 4 files"},
      {"puzzles", {"CHESS.ZIP", "TETRIX.ZIP"}, {"area-B"}, "2 of 4 files"},
      {" zip  Susan ", {"PKZIP.EXE", "TETRIX.ZIP"}, {"area-A", "area-B"}, "2 of 4 files"},
      {"package", json::array(), json::array(), "No file matches"},
      {"45,678", json::array(), json::array(), "No file matches"},
      {"1204", json::array(), json::array(), "No file matches"},
      {"", {"LIST.COM", "PKZIP.EXE", "CHESS.ZIP", "TETRIX.ZIP"}, {"area-A", "area-B"}, "4 files"},
  };
  std::string board = filterBoard();
  std::vector<std::string> options;
  for (const Case& c : cases) options.insert(options.end(), {"--filter", c.words});
  std::string skipped;
  std::optional<json> facts = pageFacts(board + "/ALLFILES.HTM", "", skipped, options);
  if (!facts) {
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    return;
  }
  expectQuietLoad(*facts);
  for (const Case& c : cases) {
    const json& filtered = (*facts)["filtered"][c.words];
    EXPECT_EQ(c.rows, filtered["rows"]) << "filter \"" << c.words << '"';
    EXPECT_EQ(c.sections, filtered["sections"]) << "filter \"" << c.words << '"';
    EXPECT_EQ(c.count, filtered["count"]) << "filter \"" << c.words << '"';
    EXPECT_EQ(c.sections.size(), filtered["headings"].size()) << "filter \"" << c.words << '"';
  }

  facts = pageFacts(board + "/NEWFILES.HTM", "", skipped, {"--filter", "puzzles", "--filter", "ortega"});
  ASSERT_TRUE(facts);
  expectQuietLoad(*facts);
  EXPECT_EQ(json({"CHESS.ZIP", "TETRIX.ZIP"}), (*facts)["filtered"]["puzzles"]["rows"]);
  EXPECT_EQ("2 of 4 files", (*facts)["filtered"]["puzzles"]["count"]);
  EXPECT_EQ(json({"PKZIP.EXE", "TETRIX.ZIP"}), (*facts)["filtered"]["ortega"]["rows"]);
}

// An area of more files than one body of the table holds: a match in a
// later body shows the row naming the area too.
TEST(WebPageInBrowser, FilterInAnAreaOfManyFiles) {
  SKIP_ON_WINDOWS("python3 and chromium, programs of the Linux host");
  std::string board = makeScratchDirectory();
  writeFile(board + "/FILEINFO.DAT", numberedFileInfo(250));
  writeFile(board + "/SORT.DTA", "Board\r\nA C:\\A Many files\r\nB C:\\B Empty\r\n");
  ProcessResult run = runVelmorix(board, {"HT"}, kJune2nd1990);
  ASSERT_EQ(0, run.status) << run.err;
  std::string skipped;
  std::optional<json> facts =
      pageFacts(board + "/ALLFILES.HTM", "", skipped, {"--filter", "file99.", "--filter", "many", "--filter", ""});
  if (!facts) {
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    return;
  }
  expectQuietLoad(*facts);
  const json& filtered = (*facts)["filtered"];
  EXPECT_EQ(json({"FILE99.ZIP"}), filtered["file99."]["rows"]);
  EXPECT_EQ(json({"A MANY FILES"}), filtered["file99."]["headings"]);
  EXPECT_EQ("1 of 250 files", filtered["file99."]["count"]);
  EXPECT_EQ(250u, filtered["many"]["rows"].size());
  EXPECT_EQ("250 of 250 files", filtered["many"]["count"]);
  EXPECT_EQ(250u, filtered[""]["rows"].size());
  EXPECT_EQ(json({"A MANY FILES", "B EMPTY"}), filtered[""]["headings"]);
}

// With scripts off the filter box is not shown, and every file is.
TEST(WebPageInBrowser, WithoutScriptsEveryFileShowsAndNoFilterBox) {
  SKIP_ON_WINDOWS("python3 and chromium, programs of the Linux host");
  std::string board = filterBoard();
  std::string skipped;
  std::optional<json> facts = pageFacts(board + "/ALLFILES.HTM", "", skipped, {"--no-scripts"});
  if (!facts) {
    if (!skipped.empty()) GTEST_SKIP() << skipped;
    return;
  }
  EXPECT_EQ(json::array(), (*facts)["console"]) << (*facts)["console"].dump(1);
  EXPECT_FALSE((*facts)["filterShown"].get<bool>());
  EXPECT_EQ(4u, (*facts)["rows"].size());
  EXPECT_EQ(json({"area-A", "area-B"}), (*facts)["sections"]);
}

// The sample board's pages load quietly, and their pictures on a desktop,
// in a narrow window and on a phone are kept in the build directory for
// people to look at: web/ALLFILES-desktop.png, -narrow.png, -phone.png and
// the same of NEWFILES, beside the pages.
TEST(WebPageInBrowser, SampleBoardPagesAndTheirScreenshots) {
  SKIP_ON_WINDOWS("python3 and chromium, programs of the Linux host");
  std::string board = makeSampleBoard();
  ProcessResult run = runVelmorix(board, {"HT", "NEW"}, kJune2nd1990);
  ASSERT_EQ(0, run.status) << run.err;

  std::filesystem::path kept = VELMORIX_BUILD_DIR "/web";
  std::filesystem::create_directories(kept);
  for (const char* page : {"ALLFILES", "NEWFILES"}) {
    SCOPED_TRACE(page);
    const std::string name = std::string(page) + ".HTM";
    std::filesystem::copy_file(board + "/" + name, kept / name, std::filesystem::copy_options::overwrite_existing);
    std::string skipped;
    std::optional<json> facts = pageFacts(board + "/" + name, (kept / page).string(), skipped);
    if (!facts) {
      if (!skipped.empty()) GTEST_SKIP() << skipped;
      return;
    }
    expectQuietLoad(*facts);
    // Every file but the one of area Q; of those, the ones since 05-26.
    EXPECT_EQ(std::string(page) == "ALLFILES" ? 20u : 8u, (*facts)["rows"].size());
    if (std::string(page) == "ALLFILES") {
      EXPECT_EQ(0, (*facts)["filterTopScrolled"]) << "the filter box stays at the top of the window";
    }
    for (const char* screen : {"desktop", "narrow", "phone"}) {
      expectNoSidewaysScroll((*facts)["layout"][screen]);
      const std::string shot = (kept / (std::string(page) + "-" + screen + ".png")).string();
      EXPECT_EQ("\x89PNG", readFile(shot).substr(0, 4)) << shot;
    }
    expectColumnsLineUp((*facts)["layout"]["desktop"]);
  }
}

// Every kind of page parses without one error under the standard's rules:
// all files by area, as one list and with uploaders, new files and none,
// download links, and board text full of markup and long words.
TEST(WebPageParse, EveryPageParsesWithoutErrors) {
  SKIP_ON_WINDOWS("python3 and chromium, programs of the Linux host");
  std::string board = makeScratchDirectory();
  std::vector<FileInfoValues> files = {
      file('A', "A&B.ZIP", 1, "<script>alert(1)</script>", "</td></tr></table><p>", 1),
      file('B', "Q\"UOTE.ZIP", 2, kLongWord, "\xDA\xC4\xBF caf\x82 ' \" &amp; <!--", -1),
      file('C', "NODATE.ZIP", 3, "", "", 0),
  };
  files[0].uploader = "<b>bold</b> & 'friends'";
  files[2].date = "13-45-90";
  writeFile(board + "/FILEINFO.DAT", fileInfoOf(files));
  writeFile(board + "/SORT.DTA", "<b>Board</b> & \"co\"\r\nA FILES <i>A</i>\r\nB FILES " + kLongWord +
                                     "\r\nC FILES C\r\nD FILES Empty\r\n");
  writeFile(board + "/FILES/A&B.ZIP", "x");
  const std::map<std::string, std::string> linked = {{"SOURCE_DATE_EPOCH", "644328000"},
                                                     {"VELMORIX_URL", "https://bbs.example/files%20here/"}};
  const struct {
    std::vector<std::string> tail;
    std::map<std::string, std::string> environment;
  } cases[] = {
      {{"HT", "NEW"}, kJune2nd1990},
      {{"HT", "NA", "UN", "NEW"}, kJune2nd1990},
      {{"HT", "NEW"}, linked},
      {{"HT", "NEW"}, {{"SOURCE_DATE_EPOCH", "645192000"}}},  // no file is new
  };
  for (const auto& c : cases) {
    ProcessResult run = runVelmorix(board, c.tail, c.environment);
    ASSERT_EQ(0, run.status) << run.err;
    if (c.environment.count("VELMORIX_URL") != 0) {
      EXPECT_NE(std::string::npos, readFile(board + "/ALLFILES.HTM").find("<a href=\"https://bbs.example/"));
    }
    for (const char* page : {"/ALLFILES.HTM", "/NEWFILES.HTM"}) {
      SCOPED_TRACE(testing::Message() << page << " " << c.tail.size() << " " << c.environment.size());
      std::string skipped;
      std::optional<std::string> errors = parseErrors(board + page, skipped);
      if (!errors) GTEST_SKIP() << skipped;
      EXPECT_EQ("", *errors);
    }
  }
}

}  // namespace
}  // namespace velmorix
