// One open file that several holders use in turn: a channel that owns the
// file it writes or reads, and the phase that goes on using the same open
// file once the channel has let it go.
#pragma once

#include <cstdint>
#include <memory>

#include "host/disk.h"

namespace velmorix {

class SharedFile {
 public:
  explicit SharedFile(std::unique_ptr<HostFile> file);

  // A handle of its own on the file, for a channel to own. Closing it
  // leaves the file open; the file is closed when the SharedFile and every
  // handle have gone, in whatever order they go.
  std::unique_ptr<HostFile> handle();
  // The file itself, for use between the channels.
  HostFile& file() { return state_->file(); }
  // The end of the furthest write made through any handle (0 before one).
  uint64_t writtenEnd() const { return state_->writtenEnd; }

 private:
  struct State {
    explicit State(std::unique_ptr<HostFile> f) : owned(std::move(f)) {}
    HostFile& file() { return *owned; }
    std::unique_ptr<HostFile> owned;
    uint64_t writtenEnd = 0;
  };
  class Handle;

  std::shared_ptr<State> state_;
};

}  // namespace velmorix
