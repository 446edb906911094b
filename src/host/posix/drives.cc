#include <cstdlib>

#include "host/names.h"

namespace velmorix {

std::string hostPathVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A POSIX system has no drive letters of its own: only the variables map them.
std::string nativeDrive(char) { return {}; }

}  // namespace velmorix
