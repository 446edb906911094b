#include "output/text_reader.h"

#include "base/failure.h"

namespace velmorix {

namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr int kCarriageReturn = 13;
constexpr int kLineFeed = 10;
constexpr int kCtrlZ = 26;

// NUL, line feed, carriage return and Ctrl-Z: the bytes the line rule
// looks at.
bool isLineControl(char c) { return c == 0 || c == kLineFeed || c == kCarriageReturn || c == kCtrlZ; }

}  // namespace

bool TextReader::fill() {
  if (next_ < size_) return true;
  if (!buffer_) buffer_.reset(new char[kBufferSize]);
  size_ = file_->readAt(offset_, buffer_.get(), kBufferSize);
  offset_ += size_;
  next_ = 0;
  return size_ > 0;
}

std::string_view TextReader::ahead() {
  if (!fill()) return {};
  return {buffer_.get() + next_, size_ - next_};
}

int TextReader::peek() {
  if (!fill()) return -1;
  return static_cast<unsigned char>(buffer_[next_]);
}

int TextReader::take() {
  if (!fill()) return -1;
  return static_cast<unsigned char>(buffer_[next_++]);
}

bool atEndOfText(TextReader& reader) {
  int next = reader.peek();
  return next < 0 || next == kCtrlZ;
}

std::string readTextLine(TextReader& reader) {
  if (atEndOfText(reader)) fail(kInputPastEnd, reader.name());
  std::string line;
  // A CR right after a bare LF belongs to the line, and the line goes on.
  // Dropped NUL bytes do not stand between the two.
  bool afterLineFeed = false;
  for (;;) {
    // Bytes that end, cut or join no line go into it as they stand, as
    // many at once as are read ahead.
    std::string_view ahead = reader.ahead();
    size_t plain = 0;
    while (plain < ahead.size() && !isLineControl(ahead[plain])) ++plain;
    if (plain > 0) {
      line.append(ahead.data(), plain);
      reader.skip(plain);
      afterLineFeed = false;
      continue;
    }
    if (atEndOfText(reader)) break;
    int c = reader.take();
    if (c == 0) continue;
    if (c == kCarriageReturn && !afterLineFeed) {
      if (reader.peek() == kLineFeed) reader.take();
      return line;
    }
    line += static_cast<char>(c);
    afterLineFeed = c == kLineFeed;
  }
  return line;
}

}  // namespace velmorix
