// What the Windows side shares: host names between the program's bytes and
// the system's UTF-16, and the system's error codes as POSIX error numbers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace velmorix {

// A host path or name as the wide (UTF-16) API takes it. The program holds
// names as code page 437 bytes, as the board's DOS programs see them, so a
// byte of 128 to 255 is the character code page 437 gives it. A bare drive
// ("D:") is that drive's root, as a drive's directory is everywhere else.
std::wstring wideName(std::string_view name);

// A name the system gives, as code page 437 bytes. A character that code
// page lacks becomes "?", which no DOS name holds, so such a name is never
// taken for one.
std::string cp437Name(const wchar_t* name);

// The POSIX error number (errno) that stands for a system error code, for
// the tables of host/disk.h.
int posixError(DWORD error);

// A system file time as whole seconds since 1970-01-01, UTC.
int64_t unixSeconds(const FILETIME& time);

}  // namespace velmorix
