// The text output's in-memory twin: keeps what was written, for tests.
#pragma once

#include <string>
#include <string_view>

#include "host/text_out.h"

namespace velmorix {

class MemoryOut final : public TextOut {
 public:
  void write(std::string_view text) override { text_ += text; }
  // Everything written since the start or the last clear().
  const std::string& str() const { return text_; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace velmorix
