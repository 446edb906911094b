#include "run/options.h"

#include <algorithm>
#include <climits>
#include <string>

#include "host/names.h"

namespace velmorix {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t'; }

bool startsWith(std::string_view word, std::string_view prefix) {
  return word.size() >= prefix.size() && word.substr(0, prefix.size()) == prefix;
}

// The days a word beginning NEW asks for: the digits right after NEW, else
// 7, as for NEW alone or NEWFILES; a number too large for any date counts
// as the most days.
int newFilesDays(std::string_view word) {
  // The cap is applied after each digit, so the sum never passes 99999 * 10 + 9 and cannot
  // overflow however long the number is. Reading stops at the first other character: NEW12X gives
  // 12.
  long days = 0;
  size_t i = 3;
  for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
    days = std::min<long>(days * 10 + (word[i] - '0'), kMostNewFilesDays);
  // An index still at 3 means no digit was found. That keeps NEW, which gives 7, apart from NEW0,
  // which gives 0.
  return i == 3 ? kDefaultNewFilesDays : static_cast<int>(days);
}

// True when what follows NEW is a whole number of days, nothing, or only
// letters (NEWFILES); not for NEW-5 or NEW3X, whose days are a guess.
bool newDaysAreWhole(std::string_view word) {
  std::string_view rest = word.substr(3);
  auto all = [rest](char from, char to) {
    return std::all_of(rest.begin(), rest.end(), [=](char c) { return c >= from && c <= to; });
  };
  return all('0', '9') || all('A', 'Z');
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
      // The limit is tested just where a new word would begin, so the last word allowed is still
      // read to its end.
      if (static_cast<int>(words.size()) == limit) break;
      words.emplace_back();
      inWord = true;
    }
    words.back() += dosUpper(c);
  }
  return words;
}

RunOptions readRunOptions(std::string_view tail, Warnings& warnings) {
  RunOptions options;
  std::string text = commandLineText(tail);
  std::vector<std::string> words = splitCommandLine(text, INT_MAX);
  const size_t limit = kCommandWordLimit;
  for (size_t i = 0; i < words.size() && i < limit; ++i) {
    const std::string& word = words[i];
    // Every test is applied to every word; the switch texts are such that
    // at most one of them holds.
    bool known = false;
    auto is = [&](std::string_view prefix) {
      bool holds = startsWith(word, prefix);
      known = known || holds;
      return holds;
    };
    if (is("A")) options.listingName = word.substr(1);
    if (is("BU")) options.areaFiles = true;
    if (is("UN")) options.layout.showUploader = true;
    if (is("NA")) options.layout.noAreas = true;
    if (is("NH")) options.layout.noHeaders = true;
    if (is("FC")) options.fileCheck = true;
    if (is("DES")) options.layout.areaDescriptions = true;
    if (is("NO")) options.noListing = true;
    if (is("HT")) options.webListing = true;
    if (is("JS")) options.jsonListing = true;
    if (is("HE")) options.healthReport = true;
    if (is("NEW")) {
      options.newFilesDays = newFilesDays(word);
      // NEW-5 or NEW3X is taken as the days it gives, which the sysop may
      // not have meant; the run says so.
      if (!newDaysAreWhole(word))
        warnings.warn("the days after NEW are not a whole number; taken as " +
                          std::to_string(*options.newFilesDays) + " days",
                      word);
    }
    // A typo such as FX for FC would otherwise skip its phase unsaid.
    if (!known) warnings.warn("switch word means nothing, ignored", word);
  }
  if (words.size() > limit) {
    std::string rest;
    for (size_t i = limit; i < words.size(); ++i) rest += (rest.empty() ? "" : " ") + words[i];
    warnings.warn("only ten switch words are read; these after them are ignored", rest);
  }
  return options;
}

bool wantsHelp(std::string_view tail) {
  // All words are looked at, also those past the tenth, and a match must be exact: /?X does not
  // ask for help.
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
