#include "listings/board_text.h"

#include <algorithm>
#include <cstring>

#include "base/code_page.h"

namespace velmorix {

GlyphTable::GlyphTable(std::string (*escape)(std::string_view glyph)) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string text = escape(cp437Glyph(static_cast<unsigned char>(byte)));
    length_[byte] = static_cast<uint8_t>(text.copy(text_[byte].data(), kLongest));
    plain_[byte] = text.size() == 1 && static_cast<unsigned char>(text[0]) == byte;
  }
  for (int byte = ' '; byte <= '~' && escapedAsciiCount_ >= 0; ++byte) {
    if (plain_[byte]) continue;
    if (escapedAsciiCount_ == kMostEscapedAscii) {
      escapedAsciiCount_ = -1;
      break;
    }
    Bytes16 repeated;
    std::memset(&repeated, byte, sizeof repeated);
    escapedAscii_[escapedAsciiCount_++] = repeated;
  }
}

std::string_view withoutTrailingBlanks(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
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
    if (end_ + text.size() * GlyphTable::kLongest > kCapacity) flush();
    size_t fits = std::min(text.size(), (kCapacity - end_) / GlyphTable::kLongest);
    char* at = bytes_ + end_;
    const char* c = text.data();
    const char* stop = c + fits;
    // Sixteen, then eight bytes at a time where all stand for themselves, as
    // most board text does; else those eight, and the rest, byte by byte.
    while (stop - c >= 16 && glyphs.plainSixteen(c)) {
      std::memcpy(at, c, 16);
      at += 16;
      c += 16;
    }
    while (stop - c >= 8) {
      if (glyphs.plainEight(c)) {
        std::memcpy(at, c, 8);
        at += 8;
        c += 8;
        continue;
      }
      for (const char* group = c + 8; c < group; ++c) {
        unsigned char byte = static_cast<unsigned char>(*c);
        std::memcpy(at, glyphs.bytes(byte), GlyphTable::kLongest);
        at += glyphs.length(byte);
      }
    }
    for (; c < stop; ++c) {
      unsigned char byte = static_cast<unsigned char>(*c);
      std::memcpy(at, glyphs.bytes(byte), GlyphTable::kLongest);
      at += glyphs.length(byte);
    }
    end_ = static_cast<size_t>(at - bytes_);
    text.remove_prefix(fits);
  }
}

void LineBuffer::putNumber(long long value, char separator) {
  // The longest number: 19 digits, 6 separators and a sign.
  if (end_ + 26 > kCapacity) flush();
  end_ = static_cast<size_t>(putWholeNumber(bytes_ + end_, value, separator) - bytes_);
}

void LineBuffer::putWholeValue(double whole, char separator) {
  if (end_ + kLongestWholeNumber > kCapacity) flush();
  end_ = static_cast<size_t>(velmorix::putWholeValue(bytes_ + end_, whole, separator) - bytes_);
}

void LineBuffer::flush() {
  if (end_ == 0) return;
  file_.write(std::string_view(bytes_, end_));
  end_ = 0;
}

}  // namespace velmorix
