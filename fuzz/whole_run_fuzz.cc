// Whole runs in memory on random boards: a command tail, FILEINFO.DAT,
// SORT.DTA and area directories of any names, on a disk that may be full or
// hold read-only and unreadable places. Every run must end normally or with
// an error number of the table, and leave both input files as they were.
//
// The input is described in whole_run_input.h.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "host/names.h"
#include "run/options.h"
#include "support/harness.h"
#include "support/memory_out.h"
#include "whole_run_input.h"

using namespace velmorix;
using namespace velmorix::whole_run;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  MemoryRun run;
  std::string tail = putBoard(run, data, size);
  bool hadListingFile = !rootNamesLike(run.disk, "TEMP2.$$$").empty();
  // Every file that stands for an input to DOS, in whatever case.
  std::vector<std::pair<std::string, std::string>> inputs;
  for (const char* input : {"FILEINFO.DAT", "SORT.DTA"})
    for (const std::string& name : rootNamesLike(run.disk, input))
      if (run.disk.status(name).kind == FileStatus::kFile) inputs.emplace_back(name, run.disk.content(name));

  std::map<std::string, std::string> before;
  collectFiles(run.disk, "", before);

  int status = run.run(tail);

  std::string errors = run.errors.str();
  FUZZ_CHECK(status == 0 || isRunError(status), "exit status %d: %s", status, errors.c_str());
  FUZZ_CHECK(standardErrorNamesTheEnd(errors, status), "%s", errors.c_str());
  if (status == 0) {
    FUZZ_CHECK(hadListingFile || rootNamesLike(run.disk, "TEMP2.$$$").empty(), "TEMP2.$$$ left behind");
    bool usageOnly = wantsHelp(tail) || wantsVersion(tail);
    FUZZ_CHECK(usageOnly || run.display.log().find("THANK YOU FOR USING VELMORIX") != std::string::npos);
    // A normal end leaves every file it wrote whole: nothing cut in a line.
    std::map<std::string, std::string> after;
    collectFiles(run.disk, "", after);
    for (const auto& [path, content] : after) {
      auto old = before.find(path);
      if (old != before.end() && old->second == content) continue;
      // The web pages, the feed and the data end their lines as the web
      // does, in LF.
      std::string name = path;
      for (char& c : name) c = dosUpper(c);
      bool web = name.ends_with(".HTM") || name.ends_with(".JSON") || name.ends_with(".XML");
      FUZZ_CHECK(content.empty() || content.ends_with(web ? "\n" : "\r\n"), "%s ends in a cut line", path.c_str());
    }
    // The health report keeps each finding to one line of at most 79
    // columns, whatever the board holds; only a listing given its name
    // could replace it.
    MemoryOut ignored;
    Warnings quiet(ignored, false);
    RunOptions options = readRunOptions(tail, quiet);
    if (options.healthReport && !usageOnly &&
        (options.noListing || !dosUpper(options.listingName).ends_with("HEALTH.TXT"))) {
      std::vector<std::string> names = rootNamesLike(run.disk, "HEALTH.TXT");
      FUZZ_CHECK(!names.empty(), "HE wrote no HEALTH.TXT");
      for (const std::string& name : names) {
        auto old = before.find(name);
        if (old != before.end() && old->second == after[name]) continue;
        const std::string& report = after[name];
        for (size_t start = 0, end; start < report.size(); start = end + 2) {
          end = report.find("\r\n", start);
          FUZZ_CHECK(end != std::string::npos, "HEALTH.TXT ends in a cut line");
          std::string_view line(report.data() + start, end - start);
          FUZZ_CHECK(line.size() <= 79 && line.find_first_of("\r\n") == std::string_view::npos,
                     "HEALTH.TXT line too long or broken: %.*s", static_cast<int>(line.size()), line.data());
        }
      }
    }
  } else {
    FUZZ_CHECK(run.display.log().find("Unrecoverable error -- ") != std::string::npos);
  }
  for (const auto& [name, content] : inputs)
    FUZZ_CHECK(run.disk.exists(name) && run.disk.content(name) == content, "%s changed", name.c_str());
  return 0;
}
