#include "listings/board_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "host/code_page.h"

namespace velmorix {

GlyphTable::GlyphTable(std::string (*escape)(std::string_view glyph)) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string text = escape(cp437Glyph(static_cast<unsigned char>(byte)));
    length_[byte] = static_cast<uint8_t>(text.copy(text_[byte].data(), kLongest));
  }
}

std::string_view withoutTrailingBlanks(std::string_view text) {
  size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view fieldText(const char* field, size_t width) {
  const void* nul = std::memchr(field, 0, width);
  size_t length = nul == nullptr ? width : static_cast<size_t>(static_cast<const char*>(nul) - field);
  return withoutTrailingBlanks(std::string_view(field, length));
}

void LineBuffer::putLong(std::string_view text) {
  flush();
  if (text.size() > kCapacity) {
    file_.write(text);
    return;
  }
  std::memcpy(bytes_, text.data(), text.size());
  end_ = text.size();
}

void LineBuffer::putBoardText(std::string_view text, const GlyphTable& glyphs) {
  text = withoutTrailingBlanks(text);
  while (!text.empty()) {
    // As much of the text as is sure to fit, each glyph copied as a whole
    // word and the end moved by its length.
    if (end_ + GlyphTable::kLongest > kCapacity) flush();
    size_t fits = std::min(text.size(), (kCapacity - end_) / GlyphTable::kLongest);
    char* at = bytes_ + end_;
    for (char c : text.substr(0, fits)) {
      unsigned char byte = static_cast<unsigned char>(c);
      std::memcpy(at, glyphs.bytes(byte), GlyphTable::kLongest);
      at += glyphs.length(byte);
    }
    end_ = static_cast<size_t>(at - bytes_);
    text.remove_prefix(fits);
  }
}

void LineBuffer::putNumber(long long value) {
  if (end_ + 24 > kCapacity) flush();
  end_ = static_cast<size_t>(std::to_chars(bytes_ + end_, bytes_ + kCapacity, value).ptr - bytes_);
}

void LineBuffer::flush() {
  if (end_ == 0) return;
  file_.write(std::string_view(bytes_, end_));
  end_ = 0;
}

}  // namespace velmorix
