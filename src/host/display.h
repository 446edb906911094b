// Where the screen model becomes visible: a terminal, a plain log, or
// nothing at all in tests.
#pragma once

#include "output/screen.h"

namespace velmorix {

// Shows the screen model. The defaults show nothing and never ask for a key,
// which is what tests want.
class Display {
 public:
  virtual ~Display() = default;
  // The model has changed; a display may draw it now or later.
  virtual void changed(const Screen&) {}
  // The model is about to be cleared.
  virtual void clearing(const Screen&) {}
  // The run is about to wait or end: the model's state must be visible now.
  virtual void show(const Screen&) {}
  // The run has ended with this screen.
  virtual void finish(const Screen&) {}
  // True when a person at a terminal can be asked to press a key.
  virtual bool canAskForKey() { return false; }
  // Discards typeahead, then waits for one key, not echoed.
  virtual void waitForKey() {}
};

}  // namespace velmorix
