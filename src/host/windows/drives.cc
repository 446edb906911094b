#include <cstdlib>

#include "host/names.h"
#include "host/windows/wide.h"

namespace velmorix {

// Read in UTF-16, as the system keeps it, so that a directory's name is
// not first turned into the ANSI code page and so misread.
std::string hostPathVariable(const char* name) {
  std::wstring wide(name, name + std::char_traits<char>::length(name));
  const wchar_t* value = _wgetenv(wide.c_str());
  return value != nullptr ? cp437Name(value) : "";
}

std::string nativeDrive(char letter) { return std::string(1, letter) + ':'; }

}  // namespace velmorix
