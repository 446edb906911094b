// The clock's in-memory twin: a clock that always tells the same date.
#pragma once

#include "host/clock.h"

namespace velmorix {

class FixedClock : public Clock {
 public:
  explicit FixedClock(Date date) : date_(date) {}
  Date today() override { return date_; }

 private:
  Date date_;
};

}  // namespace velmorix
