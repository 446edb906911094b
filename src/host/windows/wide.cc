#include "host/windows/wide.h"

#include <array>
#include <cerrno>

#include "base/code_page.h"

namespace velmorix {

namespace {

// The UTF-16 character of each code page 437 byte from 128 to 255, read
// once from the code page's UTF-8 table; every one lies in the basic
// plane, in two or three bytes of UTF-8.
const std::array<wchar_t, 128> kHighCharacters = [] {
  std::array<wchar_t, 128> characters{};
  for (int b = 128; b < 256; ++b) {
    std::string_view glyph = cp437Glyph(static_cast<unsigned char>(b));
    auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(glyph[i])); };
    unsigned code = glyph.size() == 2 ? (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F)
                                      : (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    characters[b - 128] = static_cast<wchar_t>(code);
  }
  return characters;
}();

char cp437Byte(wchar_t c) {
  if (c < 128) return static_cast<char>(c);
  for (size_t i = 0; i < kHighCharacters.size(); ++i)
    if (kHighCharacters[i] == c) return static_cast<char>(128 + i);
  return '?';
}

}  // namespace

std::wstring wideName(std::string_view name) {
  std::wstring wide;
  wide.reserve(name.size() + 1);
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    wide += u < 128 ? static_cast<wchar_t>(u) : kHighCharacters[u - 128];
  }
  if (wide.size() == 2 && wide[1] == L':') wide += L'\\';
  return wide;
}

std::string cp437Name(const wchar_t* name) {
  std::string bytes;
  for (const wchar_t* c = name; *c != 0; ++c) bytes += cp437Byte(*c);
  return bytes;
}

int posixError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NOT_READY:
      return ENOENT;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_CANT_RESOLVE_FILENAME:
      return ELOOP;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_NETWORK_ACCESS_DENIED:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return EBUSY;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NOT_ENOUGH_QUOTA:
      return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
  }
  return EIO;
}

int64_t unixSeconds(const FILETIME& time) {
  // File times count 100-nanosecond ticks from 1601-01-01.
  constexpr int64_t kTicksTo1970 = 116444736000000000;
  int64_t ticks = static_cast<int64_t>(static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime);
  return (ticks - kTicksTo1970) / 10000000;
}

}  // namespace velmorix
