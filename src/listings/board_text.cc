#include "listings/board_text.h"

#include <algorithm>
#include <cstring>

#include "host/code_page.h"

namespace velmorix {

GlyphTable::GlyphTable(std::string (*escape)(std::string_view glyph)) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string text = escape(cp437Glyph(static_cast<unsigned char>(byte)));
    length_[byte] = static_cast<uint8_t>(text.copy(text_[byte].data(), kLongest));
    plain_[byte] = text.size() == 1 && static_cast<unsigned char>(text[0]) == byte;
  }
}

std::string_view withoutTrailingBlanks(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
}

std::string_view fieldText(const char* field, size_t width) {
  const void* nul = std::memchr(field, 0, width);
  return std::string_view(field, nul == nullptr ? width : static_cast<size_t>(static_cast<const char*>(nul) - field));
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
    // Eight bytes at a time where all eight stand for themselves, as most
    // board text does; else those eight, and the rest, byte by byte.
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

void LineBuffer::putNumber(long long value) {
  static constexpr char kPairs[] =
      "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
      "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
  if (end_ + 24 > kCapacity) flush();
  // The digits from the last, two at a time, then copied in place.
  char digits[24];
  char* first = digits + sizeof digits;
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  while (magnitude >= 100) {
    first -= 2;
    std::memcpy(first, kPairs + 2 * (magnitude % 100), 2);
    magnitude /= 100;
  }
  if (magnitude >= 10) {
    first -= 2;
    std::memcpy(first, kPairs + 2 * magnitude, 2);
  } else {
    *--first = static_cast<char>('0' + magnitude);
  }
  if (value < 0) *--first = '-';
  size_t length = static_cast<size_t>(digits + sizeof digits - first);
  std::memcpy(bytes_ + end_, first, length);
  end_ += length;
}

void LineBuffer::flush() {
  if (end_ == 0) return;
  file_.write(std::string_view(bytes_, end_));
  end_ = 0;
}

}  // namespace velmorix
