/*
 * Hands out a file's bytes through one 64 KiB buffer, which fill() reloads only once every byte in
 * it is taken.
 */
#include "areas/text_reader.h"

namespace velmorix {

namespace {
constexpr size_t kBufferSize = 1 << 16;
}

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
  // Going through unsigned char keeps byte 0xFF at 255, apart from the -1 that means no byte is
  // left.
  return static_cast<unsigned char>(buffer_[next_]);
}

int TextReader::take() {
  if (!fill()) return -1;
  return static_cast<unsigned char>(buffer_[next_++]);
}

}  // namespace velmorix
