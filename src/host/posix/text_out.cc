#include "host/text_out.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace velmorix {

namespace {

// How long a write waits for a reader once a stop was asked for.
constexpr int kStoppingWriteWaitMs = 1000;

}  // namespace

bool writeWhole(int fd, std::string_view bytes, const StopRequest& stop) {
  size_t done = 0;
  while (done < bytes.size()) {
    if (stop.signal() != 0) {
      struct pollfd out = {fd, POLLOUT, 0};
      if (poll(&out, 1, kStoppingWriteWaitMs) <= 0) return true;
    }
    ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

DescriptorOut standardOutput(const StopRequest& stop) { return DescriptorOut(STDOUT_FILENO, stop); }

DescriptorOut standardError(const StopRequest& stop) { return DescriptorOut(STDERR_FILENO, stop); }

}  // namespace velmorix
