/*
 * Turns environment variables into the base addresses of the board and its drives, and encodes
 * names for use in their paths. Reading and checking are separate steps:
 * webAddressesFromEnvironment copies whatever is set, and checkedWebAddresses builds a second set
 * from it or fails at the first bad address, the board's before the drives' from A to Z. An
 * address has to pass the second step before a path is appended to it.
 */
#include "host/web_address.h"

#include <cstdlib>

#include "base/failure.h"

namespace velmorix {

namespace {

bool isUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

bool isSubDelimiter(char c) {
  switch (c) {
    case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',': case ';': case '=':
      return true;
    default:
      return false;
  }
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

bool startsWithoutCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if ((text[i] >= 'A' && text[i] <= 'Z' ? text[i] + 32 : text[i]) != prefix[i]) return false;
  return true;
}

// What keeps a character at `at` of an address's authority (`inAuthority`)
// or path from standing there unencoded; empty when nothing does.
std::string characterProblem(std::string_view address, size_t at, bool inAuthority) {
  char c = address[at];
  if (isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@') return {};
  if (inAuthority && (c == '[' || c == ']')) return {};
  if (c == '/' && !inAuthority) return {};
  if (c == '%') {
    // Both digits must lie inside the address, so one ending in "%4" is refused. The digits are
    // then visited in their own turn and pass as unreserved characters.
    if (at + 2 < address.size() && isHexDigit(address[at + 1]) && isHexDigit(address[at + 2])) return {};
    return "holds a % that is not followed by two hexadecimal digits";
  }
  if (c == '?' || c == '#') return "holds a query or a fragment, after which no file's path can follow";
  return "holds a character a web address cannot hold unencoded";
}

// What is wrong with an address; empty when it serves.
std::string addressProblem(std::string_view address) {
  // The start is the length of the matched scheme; 0 can then only mean that neither matched.
  size_t start = startsWithoutCase(address, "https://") ? 8 : startsWithoutCase(address, "http://") ? 7 : 0;
  if (start == 0) return "is not an http:// or https:// address";
  size_t pathStart = address.find('/', start);
  if (pathStart == std::string_view::npos) pathStart = address.size();
  for (size_t at = start; at < address.size(); ++at)
    if (std::string problem = characterProblem(address, at, at < pathStart); !problem.empty()) return problem;
  std::string_view authority = address.substr(start, pathStart - start);
  size_t at = authority.rfind('@');
  std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  if (host.empty() || host[0] == ':') return "names no host";
  return {};
}

// The address checked and ending in "/"; empty stays empty.
std::string checkedAddress(const std::string& variable, const std::string& address) {
  // An empty address means not served, so a variable set to nothing counts the same as an unset
  // one.
  if (address.empty()) return address;
  if (std::string problem = addressProblem(address); !problem.empty())
    fail(kIllegalFunctionCall, variable + "=" + address + " " + problem);
  return address.back() == '/' ? address : address + '/';
}

std::string driveVariable(int drive) { return std::string("VELMORIX_URL_") + static_cast<char>('A' + drive); }

}  // namespace

WebAddresses webAddressesFromEnvironment() {
  WebAddresses addresses;
  if (const char* value = std::getenv("VELMORIX_URL")) addresses.board = value;
  for (int drive = 0; drive < 26; ++drive)
    if (const char* value = std::getenv(driveVariable(drive).c_str())) addresses.drive[drive] = value;
  return addresses;
}

WebAddresses checkedWebAddresses(const WebAddresses& addresses) {
  WebAddresses checked;
  checked.board = checkedAddress("VELMORIX_URL", addresses.board);
  for (int drive = 0; drive < 26; ++drive)
    checked.drive[drive] = checkedAddress(driveVariable(drive), addresses.drive[drive]);
  return checked;
}

// Takes a single name, not a path: a "/" in it becomes %2F and a "%" becomes %25.
std::string percentEncoded(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(name.size());
  for (char c : name) {
    if (isUnreserved(c)) {
      encoded += c;
      continue;
    }
    // Where char is signed, a byte past 127 is negative and its shift would index before kHex;
    // unsigned, 0xE9 gives 14 and 9, so %E9.
    unsigned char byte = static_cast<unsigned char>(c);
    encoded += '%';
    encoded += kHex[byte >> 4];
    encoded += kHex[byte & 15];
  }
  return encoded;
}

}  // namespace velmorix
