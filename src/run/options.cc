#include "run/options.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "host/names.h"

namespace velmorix {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t'; }

bool startsWith(std::string_view word, std::string_view prefix) {
  return word.size() >= prefix.size() && word.substr(0, prefix.size()) == prefix;
}

// The days a word beginning NEW asks for: the digits after NEW; 7 when
// nothing or only letters follow, as NEWFILES; a number too large for any
// date counts as the most days. Nothing when what follows is no whole
// number of days, as NEW-5 or NEW3X.
std::optional<int> newFilesDays(std::string_view word) {
  std::string_view rest = word.substr(3);
  if (std::all_of(rest.begin(), rest.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
    return kDefaultNewFilesDays;
  long days = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return std::nullopt;
    days = std::min<long>(days * 10 + (c - '0'), kMostNewFilesDays);
  }
  return static_cast<int>(days);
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
    if (is("UN")) options.showUploader = true;
    if (is("NA")) options.noAreas = true;
    if (is("NH")) options.noHeaders = true;
    if (is("FC")) options.fileCheck = true;
    if (is("DES")) options.areaDescriptions = true;
    if (is("NO")) options.noListing = true;
    if (is("HT")) options.webListing = true;
    if (is("JS")) options.jsonListing = true;
    if (is("HE")) options.healthReport = true;
    if (is("NEW")) {
      // NEW-5 or NEW3X would otherwise list days the word does not say.
      if (std::optional<int> days = newFilesDays(word))
        options.newFilesDays = days;
      else
        warnings.warn("the days after NEW are not a whole number; switch word ignored", word);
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
