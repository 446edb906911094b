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
  // The bytes buffered and not yet taken, refilled when none are left;
  // empty only at the physical end.
  std::string_view buffered();
  // Takes n of the buffered bytes at once.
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
  size_t capacity_ = 0;
  size_t size_ = 0;
  size_t next_ = 0;
  bool atEnd_ = false;  // the last read reached the end of the file
};

// The bytes of the next line, in runs as the reader holds them, so that a
// caller keeps only what it needs of a long line. A line runs up to a CR,
// which ends it together with a LF right after it; NUL bytes are dropped;
// a bare LF is a character of the line, and so is a CR right after it.
class LineBytes {
 public:
  // Starts on the next line; error 62 when no byte is left.
  explicit LineBytes(TextReader& reader);
  // The next run of the line's bytes; empty once the line has ended. A run
  // stays valid until the next call.
  std::string_view next();

 private:
  TextReader& reader_;
  bool ended_ = false;
  bool afterLineFeed_ = false;
  char single_ = 0;
};

// How many bytes of a line, and of each word of an area line, are kept. It
// is more than any rule uses (a title of 61, a description of 80, a path of
// 109) and more than a message shows, so a line costs bounded memory
// however long it is; the true length of each is kept beside it, and
// decides the errors of a text too long.
inline constexpr size_t kKeptBytes = 1024;

// A line as read: its first kKeptBytes bytes and its true length.
struct TextLine {
  std::string text;
  uint64_t length = 0;
};

// Reads the next line by the rule of LineBytes; error 62 when no byte is
// left.
TextLine readTextLine(TextReader& reader);

// True when no character can be read any more: the end of the file or a
// Ctrl-Z, which is not taken.
bool atEndOfText(TextReader& reader);

}  // namespace velmorix
