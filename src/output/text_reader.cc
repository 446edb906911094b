#include "output/text_reader.h"

#include <algorithm>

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
  // A read that came back short reached the end of the file: nothing is
  // left to ask for.
  if (atEnd_) {
    size_ = next_ = 0;
    return false;
  }
  // A file shorter than the buffer takes only room for its bytes and one
  // more, leaving memory given back by the phases before to the buffers
  // that fill it. A read that fills that room means the file has grown
  // since its length was taken: from the next read on it gets the whole
  // buffer.
  if (!buffer_ || (capacity_ < kBufferSize && size_ == capacity_)) {
    uint64_t length = buffer_ ? 0 : file_->size();
    capacity_ = length == 0 ? kBufferSize : static_cast<size_t>(std::min<uint64_t>(kBufferSize, length + 1));
    buffer_.reset(new char[capacity_]);
  }
  size_ = file_->readAt(offset_, buffer_.get(), capacity_);
  atEnd_ = size_ < capacity_;
  offset_ += size_;
  next_ = 0;
  return size_ > 0;
}

std::string_view TextReader::buffered() {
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

LineBytes::LineBytes(TextReader& reader) : reader_(reader) {
  if (atEndOfText(reader)) fail(kInputPastEnd, reader.name());
}

std::string_view LineBytes::next() {
  while (!ended_) {
    // Bytes that end, cut or join no line go out as they stand, as many at
    // once as are buffered.
    std::string_view buffered = reader_.buffered();
    size_t plain = 0;
    while (plain < buffered.size() && !isLineControl(buffered[plain])) ++plain;
    if (plain > 0) {
      reader_.skip(plain);
      afterLineFeed_ = false;
      return buffered.substr(0, plain);
    }
    if (atEndOfText(reader_)) break;
    int c = reader_.take();
    // Dropped NUL bytes do not stand between a bare LF and a CR after it.
    if (c == 0) continue;
    if (c == kCarriageReturn && !afterLineFeed_) {
      if (reader_.peek() == kLineFeed) reader_.take();
      break;
    }
    single_ = static_cast<char>(c);
    afterLineFeed_ = c == kLineFeed;
    return {&single_, 1};
  }
  ended_ = true;
  return {};
}

TextLine readTextLine(TextReader& reader) {
  TextLine line;
  // Most lines are plain bytes ended by CR LF, all buffered: taken at
  // once, as the rule below takes them.
  std::string_view buffered = reader.buffered();
  size_t plain = 0;
  while (plain < buffered.size() && !isLineControl(buffered[plain])) ++plain;
  if (plain + 1 < buffered.size() && buffered[plain] == kCarriageReturn && buffered[plain + 1] == kLineFeed) {
    line.text.assign(buffered.substr(0, std::min(plain, kKeptBytes)));
    line.length = plain;
    reader.skip(plain + 2);
    return line;
  }
  LineBytes bytes(reader);
  for (std::string_view run = bytes.next(); !run.empty(); run = bytes.next()) {
    if (line.text.size() < kKeptBytes) line.text.append(run.substr(0, kKeptBytes - line.text.size()));
    line.length += run.size();
  }
  return line;
}

}  // namespace velmorix
