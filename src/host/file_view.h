// A file's first bytes held as memory, so that a reader that takes them in
// any order, many times, needs no read for each.
#pragma once

#include <cstddef>
#include <memory>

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

// A view whose bytes were read into memory, zeros until they are: for a
// file that cannot be mapped. A file cannot lose bytes the view holds,
// since they are a copy.
class CopiedView : public FileView {
 public:
  explicit CopiedView(size_t n) : bytes_(new char[n]()) {}
  // Where the bytes are read to.
  char* data() { return bytes_.get(); }
  const char* bytes() const override { return bytes_.get(); }
  bool cutShort() const override { return false; }

 private:
  std::unique_ptr<char[]> bytes_;
};

}  // namespace velmorix
