// A file's first bytes held as memory, so that a reader that takes them in
// any order, many times, needs no read for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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

// A view of the first n bytes of an open file of the given length, made on
// the real host by mapping the file into memory: pages the file holds come
// straight from the system's cache, without a copy. Where the file system
// cannot map files, the bytes are read into memory instead. Error 7 when
// memory runs out, 75 when the file cannot be read.
std::unique_ptr<FileView> viewOfRealFile(int fd, uint64_t fileSize, size_t n, const std::string& path);

}  // namespace velmorix
