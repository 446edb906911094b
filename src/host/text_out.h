// The two text outputs of a run beside the screen: standard output for the
// usage and version texts, standard error for warnings and the line that
// names a failure.
#pragma once

#include <string_view>

#include "host/signals.h"

namespace velmorix {

// Takes whole pieces of text, each written as one piece where the system
// allows, so that lines of other programs cannot cut it.
class TextOut {
 public:
  virtual ~TextOut() = default;
  virtual void write(std::string_view text) = 0;
};

// Writes bytes whole to a file descriptor: a short write is carried on, an
// interrupted one tried again, and once a stop was asked for a reader gets
// at most a second to take them. Returns false when the descriptor takes no
// more (closed, or full for good); what is left of the bytes is dropped.
bool writeWhole(int fd, std::string_view bytes, const StopRequest& stop);

// A text output on a file descriptor of the process. A descriptor that
// takes no more is no reason to stop the run: what cannot be written is
// dropped.
class DescriptorOut final : public TextOut {
 public:
  DescriptorOut(int fd, const StopRequest& stop) : fd_(fd), stop_(stop) {}
  void write(std::string_view text) override {
    if (!gone_) gone_ = !writeWhole(fd_, text, stop_);
  }

 private:
  int fd_;
  const StopRequest& stop_;
  bool gone_ = false;
};

// Standard output and standard error of the process.
DescriptorOut standardOutput(const StopRequest& stop);
DescriptorOut standardError(const StopRequest& stop);

}  // namespace velmorix
