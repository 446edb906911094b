/*
 * Judges the locale by its name in the environment, read afresh at each call.
 */
#include "host/locale.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace velmorix {

namespace {

bool namesUtf8(std::string_view locale) {
  std::string folded;
  for (char c : locale) {
    // en_US.UTF-8 becomes en_us.utf8, so one search finds either spelling.
    if (c == '-') continue;
    folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  }
  return folded.find("utf8") != std::string::npos;
}

}  // namespace

bool localeIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    // Empty counts as unset.
    if (value != nullptr && *value != '\0') return namesUtf8(value);
  }
  return false;
}

}  // namespace velmorix
