// Warnings: what a run notices that changes neither the run nor its exit
// status, each said as one line on standard error.
#pragma once

#include <string>
#include <string_view>

#include "host/text_out.h"

namespace velmorix {

// The sink every phase that warns is handed among its services. A line
// reads "velmorix: warning: " and the text; board text in it passes through
// shown() first, so that no byte of it can drive the terminal.
class Warnings {
 public:
  Warnings(TextOut& out, bool utf8) : out_(out), utf8_(utf8) {}

  // Writes one warning line: the text, then ": " and the board text (a
  // name, a word or a path) when there is one.
  void warn(std::string_view text, std::string_view boardText = {});
  // Board text as a line on standard error may hold it (see shownSafely).
  std::string shown(std::string_view boardText) const;
  // True when standard error takes code page 437 characters as UTF-8.
  bool utf8() const { return utf8_; }

 private:
  TextOut& out_;
  bool utf8_;
};

}  // namespace velmorix
