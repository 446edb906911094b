// Where each file of the catalogue can be downloaded: the web address of
// the file in its area's directory, as VELMORIX_URL and VELMORIX_URL_X
// serve the board's directory and the drives'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"
#include "host/warnings.h"
#include "host/web_address.h"
#include "listings/board.h"

namespace velmorix {

class DownloadLinks {
 public:
  // No links at all.
  DownloadLinks() = default;

  // Finds the link of every catalogue entry, listing the directory of each
  // area row once, and only for a row whose letter has entries and whose
  // directory an address serves: VELMORIX_URL an area path without a drive,
  // VELMORIX_URL_X one on drive X. An entry whose name DOS finds as a file
  // in the directory of a row of its letter (the first such row) links to
  // the address, then each part of the directory's path below the served
  // directory and the file's name, each as the host spells it and
  // percent-encoded. A served row whose directory is not found, cannot be
  // listed or does not lie below the served directory gets a warning, and
  // its files no links. The addresses are checked ones (see
  // checkedWebAddresses); the catalogue is sorted.
  DownloadLinks(Files& files, Warnings& warnings, const Board& board, const WebAddresses& addresses);

  // The web address of the file of a catalogue entry, or empty when it has
  // none. It is a valid URI, to be escaped as any text where it goes.
  std::string_view of(int entry) const;

 private:
  std::vector<std::string> links_;  // by entry from 1; empty when no row is served
};

}  // namespace velmorix
