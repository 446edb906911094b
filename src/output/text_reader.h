// A text file open for reading byte by byte through a buffer, and the rule
// by which the program reads a text file line by line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/disk.h"

namespace velmorix {

class TextReader {
 public:
  TextReader() = default;
  // A reader of an open file; the name is what a failure to read names.
  explicit TextReader(std::unique_ptr<HostFile> file, std::string name = {})
      : file_(std::move(file)), name_(std::move(name)) {}

  bool isOpen() const { return file_ != nullptr; }
  // The next byte without taking it, or -1 at the physical end.
  int peek();
  // Takes the next byte, or -1 at the physical end.
  int take();
  // The bytes read ahead and not yet taken, refilled when none are left;
  // empty only at the physical end.
  std::string_view ahead();
  // Takes n of the bytes ahead at once.
  void skip(size_t n) { next_ += n; }
  void close() { file_.reset(); }
  // The name of the file, as given when it was opened.
  const std::string& name() const { return name_; }

 private:
  bool fill();

  std::unique_ptr<HostFile> file_;
  std::string name_;
  uint64_t offset_ = 0;
  std::unique_ptr<char[]> buffer_;
  size_t size_ = 0;
  size_t next_ = 0;
};

// Reads the next line: up to a CR, which ends it together with a LF right
// after it. NUL bytes are dropped; a bare LF is a character of the line.
// Error 62 when no byte is left.
std::string readTextLine(TextReader& reader);

// True when no character can be read any more: the end of the file or a
// Ctrl-Z, which is not taken.
bool atEndOfText(TextReader& reader);

}  // namespace velmorix
