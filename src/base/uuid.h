// Name-based UUIDs (version 5, RFC 4122): the same name in the same
// namespace gives the same UUID on every run and every machine, for ids
// that must stay put without anything stored between runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmorix {

using Uuid = std::array<uint8_t, 16>;

// The namespace of web addresses, of RFC 4122.
inline constexpr Uuid kUrlNamespace = {0x6b, 0xa7, 0xb8, 0x11, 0x9d, 0xad, 0x11, 0xd1,
                                       0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};

// The version 5 UUID of a name (its bytes, UTF-8 for text) in a namespace:
// the first 16 bytes of the SHA-1 of the namespace's bytes and the name's,
// with the version and variant bits set.
Uuid nameBasedUuid(const Uuid& nameSpace, std::string_view name);

// A UUID in its usual text form, lower case: 8-4-4-4-12 hex digits.
std::string uuidText(const Uuid& uuid);

}  // namespace velmorix
