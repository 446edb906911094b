// The web addresses at which the board's directories are served, from
// VELMORIX_URL and VELMORIX_URL_A to VELMORIX_URL_Z, and the encoding of
// host names into them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velmorix {

// The address of the board's own directory, which serves area paths
// without a drive, and the address of each drive's directory; empty =
// not served.
struct WebAddresses {
  std::string board;
  std::array<std::string, 26> drive;
};

// The addresses as VELMORIX_URL and VELMORIX_URL_A to VELMORIX_URL_Z give
// them, unchecked.
WebAddresses webAddressesFromEnvironment();

// The addresses checked, each ending in "/" so that a path is appended to
// it. An address must be http:// or https:// with a host, and hold no query,
// no fragment and no character a web address cannot hold unencoded (RFC
// 3986): so none can end a quoted attribute or hide markup. Fails with error
// 5, naming the variable and what is wrong, at the first that is not such.
WebAddresses checkedWebAddresses(const WebAddresses& addresses);

// A host name as one part of a web address's path: every byte but the
// unreserved letters, digits and - . _ ~ written as %XX.
std::string percentEncoded(std::string_view name);

}  // namespace velmorix
