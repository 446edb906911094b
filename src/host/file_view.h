// A file's first bytes held as memory, so that a reader that takes them in
// any order, many times, needs no read for each.
#pragma once

#include <cstddef>

namespace velmorix {

// The first bytes of a file as they were when the view was made; bytes
// past the file's end read as NUL. Should the file be cut short while the
// view is held, the bytes it lost read as NUL from then on, and cutShort()
// says so: nothing that reads the view ever faults.
class FileView {
 public:
  virtual ~FileView() = default;
  // The view's bytes, as many as it was made for.
  virtual const char* bytes() const = 0;
  // True once the file has lost bytes the view holds.
  virtual bool cutShort() const = 0;
};

}  // namespace velmorix
