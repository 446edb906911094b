// Where the screen model becomes visible: a terminal, a plain log, or
// nothing at all in tests.
#pragma once

#include "host/screen_image.h"

namespace velmorix {

// Shows the cells of the screen. The defaults show nothing and never ask for a key,
// which is what tests want.
class Display {
 public:
  virtual ~Display() = default;
  // The screen has changed; a display may draw it now or later.
  virtual void changed(const ScreenImage&) {}
  // The screen is about to be cleared.
  virtual void clearing(const ScreenImage&) {}
  // The run is about to wait or end: the screen must be visible now.
  virtual void show(const ScreenImage&) {}
  // The run has ended with this screen.
  virtual void finish(const ScreenImage&) {}
  // True when a person at a terminal can be asked to press a key.
  virtual bool canAskForKey() { return false; }
  // Pauses a moment, discards typeahead, then waits for one key, not echoed.
  virtual void waitForKey() {}
};

}  // namespace velmorix
