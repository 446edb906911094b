// Arbitrary command tails through the splitter and the switch tests, and the
// listing name they give through the DOS name rules.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "host/files.h"
#include "run/options.h"
#include "support/memory_disk.h"
#include "support/memory_out.h"

using namespace velmorix;

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  int limit = data[0] % 12;
  std::string tail(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::string text = commandLineText(tail);
  FUZZ_CHECK(text.find_first_of(std::string("\r\0", 2)) == std::string::npos);
  FUZZ_CHECK(text.empty() || text[0] != ' ');

  // Without a limit, the words are the text with its separators taken out.
  std::string joined;
  std::vector<std::string> all = splitCommandLine(text, INT_MAX);
  for (const std::string& word : all) {
    FUZZ_CHECK(!word.empty());
    for (char c : word) FUZZ_CHECK(!isSeparator(c) && !(c >= 'a' && c <= 'z'));
    joined += word;
  }
  std::string expected;
  for (char c : text)
    if (!isSeparator(c)) expected += c;
  FUZZ_CHECK(joined == expected);

  // A limit keeps the first words whole and drops the rest.
  std::vector<std::string> limited = splitCommandLine(text, limit);
  FUZZ_CHECK(limited.size() == std::min<size_t>(all.size(), static_cast<size_t>(limit)));
  for (size_t i = 0; i < limited.size(); ++i) FUZZ_CHECK(limited[i] == all[i]);

  MemoryOut warned;
  Warnings warnings(warned, false);
  RunOptions options = readRunOptions(tail, warnings);
  wantsHelp(tail);
  wantsVersion(tail);

  // The listing name reaches the file services, which either open it or
  // fail with an error of their own.
  MemoryDisk disk;
  disk.writeFile("FILEINFO.DAT", "catalogue");
  disk.writeFile("SORT.DTA", "title\r\n");
  disk.makeDirectory("SUB");
  Files files(disk, Drives{});
  files.protect("fileinfo.dat");
  files.protect("SORT.DTA");
  try {
    files.open(options.listingName, OpenMode::kCreate);
  } catch (const Failure& failure) {
    expectFailure(failure, {kBadFileNameOrNumber, kBadFileName, kPathNotFound, kPathFileAccessError,
                            kFileAlreadyOpen});
  }
  FUZZ_CHECK(disk.content("FILEINFO.DAT") == "catalogue");
  FUZZ_CHECK(disk.content("SORT.DTA") == "title\r\n");
  return 0;
}
