// The POSIX signals that ask a run to stop.
#pragma once

#include <csignal>

namespace velmorix {

inline constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace velmorix
