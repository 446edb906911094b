/*
 * Makes a UUID by hashing and writes it as text; both functions depend on their arguments alone.
 */
#include "base/uuid.h"

#include <algorithm>

#include "base/sha1.h"

namespace velmorix {

Uuid nameBasedUuid(const Uuid& nameSpace, std::string_view name) {
  std::string message(nameSpace.begin(), nameSpace.end());
  message.append(name);
  Sha1Digest digest = sha1(message);
  Uuid uuid;
  std::copy_n(digest.begin(), uuid.size(), uuid.begin());
  // The masks keep the digest's other bits: 0xA7 in byte 6 becomes 0x57, and 0xFF in byte 8
  // becomes 0xBF.
  uuid[6] = static_cast<uint8_t>((uuid[6] & 0x0F) | 0x50);  // version 5
  uuid[8] = static_cast<uint8_t>((uuid[8] & 0x3F) | 0x80);  // the variant of RFC 4122
  return uuid;
}

std::string uuidText(const Uuid& uuid) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < uuid.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[uuid[i] >> 4];
    text += kHex[uuid[i] & 0x0F];
  }
  return text;
}

}  // namespace velmorix
