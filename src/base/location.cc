#include "base/location.h"

#include <cstdio>

namespace velmorix {

std::string locationText(const Location& location) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", location.step & 0xFFFF, location.detail & 0xFFFF);
  return text;
}

}  // namespace velmorix
