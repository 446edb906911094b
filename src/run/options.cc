#include "run/options.h"

#include <algorithm>
#include <climits>

#include "host/names.h"

namespace velmorix {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t'; }

bool startsWith(std::string_view word, std::string_view prefix) {
  return word.size() >= prefix.size() && word.substr(0, prefix.size()) == prefix;
}

// The days a word beginning NEW asks for: the digits after NEW, else 7; a
// number too large for any date counts as the most days.
int newFilesDays(std::string_view word) {
  long days = 0;
  size_t i = 3;
  for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
    days = std::min<long>(days * 10 + (word[i] - '0'), kMostNewFilesDays);
  return i == 3 ? kDefaultNewFilesDays : static_cast<int>(days);
}

}  // namespace

std::string commandLineText(std::string_view tail) {
  size_t start = 0;
  while (start < tail.size() && tail[start] == ' ') ++start;
  std::string text;
  for (size_t i = start; i < tail.size() && tail[i] != '\r' && tail[i] != '\0'; ++i) text += dosUpper(tail[i]);
  return text;
}

std::vector<std::string> splitCommandLine(std::string_view text, int limit) {
  std::vector<std::string> words;
  bool inWord = false;
  for (char c : text) {
    if (isSeparator(c)) {
      inWord = false;
      continue;
    }
    if (!inWord) {
      if (static_cast<int>(words.size()) == limit) break;
      words.emplace_back();
      inWord = true;
    }
    words.back() += dosUpper(c);
  }
  return words;
}

RunOptions readRunOptions(std::string_view tail) {
  RunOptions options;
  for (const std::string& word : splitCommandLine(commandLineText(tail), kCommandWordLimit)) {
    // Every test is applied to every word; the switch texts are such that
    // at most one of them holds.
    if (startsWith(word, "A")) options.listingName = word.substr(1);
    if (startsWith(word, "BU")) options.areaFiles = true;
    if (startsWith(word, "UN")) options.showUploader = true;
    if (startsWith(word, "NA")) options.noAreas = true;
    if (startsWith(word, "NH")) options.noHeaders = true;
    if (startsWith(word, "FC")) options.fileCheck = true;
    if (startsWith(word, "DES")) options.areaDescriptions = true;
    if (startsWith(word, "NO")) options.noListing = true;
    if (startsWith(word, "NEW")) options.newFilesDays = newFilesDays(word);
  }
  return options;
}

bool wantsHelp(std::string_view tail) {
  for (const std::string& word : splitCommandLine(commandLineText(tail), INT_MAX))
    if (word == "/?" || word == "-?" || word == "-H" || word == "--HELP") return true;
  return false;
}

bool wantsVersion(std::string_view tail) {
  for (const std::string& word : splitCommandLine(commandLineText(tail), INT_MAX))
    if (word == "--VERSION") return true;
  return false;
}

}  // namespace velmorix
