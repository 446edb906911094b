#include "host/warnings.h"

#include <string>

#include "base/code_page.h"

namespace velmorix {

void Warnings::warn(std::string_view text, std::string_view boardText) {
  std::string line = "velmorix: warning: ";
  line += text;
  if (!boardText.empty()) {
    line += ": ";
    line += shown(boardText);
  }
  line += '\n';
  // One write of the whole line, so lines of other programs cannot cut it.
  out_.write(line);
}

std::string Warnings::shown(std::string_view boardText) const { return shownSafely(boardText, utf8_); }

}  // namespace velmorix
