// What a phase of the run is handed besides the data it reads: the board's
// files, the console, the warnings sink, the stop a signal may ask for, and
// the run's location, to which the phase adds its detail. The channels a
// phase writes or reads through are handed to it separately, owned by the
// run, so that the trap can close them.
#pragma once

#include "base/location.h"
#include "host/files.h"
#include "host/signals.h"
#include "host/warnings.h"
#include "output/text_output.h"

namespace velmorix {

struct Services {
  Files& files;
  Console& console;
  Warnings& warnings;
  const StopRequest& stop;
  Location& location;
};

}  // namespace velmorix
