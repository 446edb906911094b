// SHA-1, the digest that name-based UUIDs are made with. It serves only to
// name things stably; nothing here relies on it resisting an attacker.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace velmorix {

using Sha1Digest = std::array<uint8_t, 20>;

// The SHA-1 digest of a message of bytes.
Sha1Digest sha1(std::string_view message);

}  // namespace velmorix
