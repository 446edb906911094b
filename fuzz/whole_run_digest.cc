// Runs each whole-run input in memory under its own command tail and under
// every set of the switches BU, FC, UN, NA, NH, DES, NO, HE, HT and JS, and prints one
// line per run: its exit status, its standard error, the trap's address and
// a digest of its plain log (the address left out), its usage text and
// every file it leaves. Built against two
// versions of the program, the two outputs must be the same line for line
// (scripts/compare-builds.sh).
//
// usage: whole-run-digest INPUT-OR-DIRECTORY...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "support/harness.h"
#include "whole_run_input.h"

namespace fs = std::filesystem;
using namespace velmorix;

namespace {

// FNV-1a: enough to tell two byte strings apart in a comparison.
uint64_t digest(const std::string& bytes, uint64_t hash = 14695981039346656037ull) {
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::string hex(uint64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Control bytes and bytes above 126 as \xNN, so that each run is one line.
std::string escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      out += code;
    }
  }
  return out;
}

// The address of the trap's line in a log, which the log's digest leaves
// out so that a change of address shows as that alone; "-" when none.
std::string takeAddress(std::string& log) {
  const std::string marker = " at address ";
  size_t at = log.find(marker);
  if (at == std::string::npos || log.size() < at + marker.size() + 9) return "-";
  std::string address = log.substr(at + marker.size(), 9);
  log.replace(at + marker.size(), 9, "?");
  return address;
}

std::vector<std::string> commandTails(const std::string& own) {
  static const char* const kSwitches[] = {"BU", "FC", "UN", "NA", "NH", "DES", "NO", "HE", "HT", "JS"};
  constexpr int kCount = sizeof kSwitches / sizeof kSwitches[0];
  std::vector<std::string> tails = {own};
  for (int bits = 0; bits < 1 << kCount; ++bits) {
    std::string tail;
    for (int i = 0; i < kCount; ++i)
      if (bits & 1 << i) tail += (tail.empty() ? "" : " ") + std::string(kSwitches[i]);
    tails.push_back(tail);
  }
  return tails;
}

void digestInput(const fs::path& path, long& runs) {
  std::string input = readFile(path.string());
  if (input.empty()) return;
  const uint8_t* data = reinterpret_cast<const uint8_t*>(input.data());
  std::string own;
  {
    MemoryRun probe;
    own = whole_run::putBoard(probe, data, input.size());
  }
  std::vector<std::string> tails = commandTails(own);
  for (size_t i = 0; i < tails.size(); ++i) {
    MemoryRun run;
    whole_run::putBoard(run, data, input.size());
    int status = run.run(tails[i]);
    std::map<std::string, std::string> files;
    whole_run::collectFiles(run.disk, "", files);
    uint64_t filesDigest = digest("");
    for (const auto& [name, content] : files)
      filesDigest = digest(content, digest(name + '\0', filesDigest)) ^ content.size();
    std::string log = run.display.log();
    std::string address = takeAddress(log);
    std::cout << path.filename().string() << " " << i << " [" << escaped(tails[i]) << "] status " << status
              << " errors [" << escaped(run.errors.str()) << "] address " << address << " log " << hex(digest(log))
              << " out "
              << hex(digest(run.out.str())) << " files " << files.size() << " " << hex(filesDigest) << "\n";
    ++runs;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: whole-run-digest INPUT-OR-DIRECTORY...\n";
    return 2;
  }
  long runs = 0;
  int inputs = 0;
  for (int a = 1; a < argc; ++a) {
    std::vector<fs::path> paths;
    if (fs::is_directory(argv[a])) {
      for (const fs::directory_entry& entry : fs::directory_iterator(argv[a]))
        if (entry.is_regular_file()) paths.push_back(entry.path());
      std::sort(paths.begin(), paths.end());
    } else {
      paths.push_back(argv[a]);
    }
    for (const fs::path& path : paths) {
      digestInput(path, runs);
      ++inputs;
    }
  }
  std::cerr << "whole-run-digest: " << inputs << " inputs, " << runs << " runs\n";
  return 0;
}
