// A run's state on a MemoryDisk, for calling its phases one by one.
#pragma once

#include <sstream>

#include "host/memory_disk.h"
#include "run/failure.h"
#include "run/run.h"

namespace velmorix {

struct PhaseRun {
  MemoryDisk disk;
  Display display;
  FixedClock clock{Date{6, 2, 1990}};
  std::ostringstream out;
  std::ostringstream errors;
  StopRequest stop;
  Host host{disk, Drives{}, display, clock, out, errors, stop};
  Console console{display};
  Location location;
  Run run{host, console, location};

  // The 80 characters of a screen row.
  std::string row(int number) const { return console.screen.rowText(number); }
};

// The error number a call fails with, or 0 when it does not fail.
template <typename Call>
int errorOf(Call call) {
  try {
    call();
  } catch (const Failure& failure) {
    return failure.number();
  }
  return 0;
}

}  // namespace velmorix
