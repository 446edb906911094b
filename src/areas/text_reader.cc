#include "areas/text_reader.h"

namespace velmorix {

namespace {
constexpr size_t kBufferSize = 1 << 16;
}

bool TextReader::fill() {
  if (next_ < buffer_.size()) return true;
  buffer_.resize(kBufferSize);
  size_t got = file_->readAt(offset_, buffer_.data(), kBufferSize);
  buffer_.resize(got);
  offset_ += got;
  next_ = 0;
  return got > 0;
}

int TextReader::peek() {
  if (!fill()) return -1;
  return static_cast<unsigned char>(buffer_[next_]);
}

int TextReader::take() {
  if (!fill()) return -1;
  return static_cast<unsigned char>(buffer_[next_++]);
}

}  // namespace velmorix
