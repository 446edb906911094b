#include <windows.h>

#include <string>

#include "host/names.h"
#include "host/windows/wide.h"

namespace velmorix {

// Read from the process's environment in UTF-16, as the system keeps it,
// so that a directory's name is not first turned into the ANSI code page
// and so misread.
std::string hostPathVariable(const char* name) {
  std::wstring wide(name, name + std::char_traits<char>::length(name));
  DWORD length = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
  if (length == 0) return "";
  std::wstring value(length, L'\0');
  length = GetEnvironmentVariableW(wide.c_str(), value.data(), length);
  if (length == 0 || length >= value.size()) return "";
  value.resize(length);
  return cp437Name(value.c_str());
}

std::string nativeDrive(char letter) { return std::string(1, letter) + ':'; }

}  // namespace velmorix
