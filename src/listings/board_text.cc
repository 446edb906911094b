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

namespace {

// The digits of 0 to 99, two to each, and of 0 to 999, three to each.
constexpr std::array<char, 200> kPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();
constexpr std::array<char, 3000> kTriples = [] {
  std::array<char, 3000> triples{};
  for (int i = 0; i < 1000; ++i) {
    triples[3 * i] = static_cast<char>('0' + i / 100);
    triples[3 * i + 1] = static_cast<char>('0' + i / 10 % 10);
    triples[3 * i + 2] = static_cast<char>('0' + i % 10);
  }
  return triples;
}();
constexpr std::array<unsigned long long, 20> kPowersOfTen = [] {
  std::array<unsigned long long, 20> powers{};
  powers[0] = 1;
  for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// The number of decimal digits of a number, from its bit length.
size_t decimalDigits(unsigned long long value) {
  value |= 1;  // the same count, and a bit to measure
  int bits = 64 - __builtin_clzll(value);
  size_t guess = static_cast<size_t>(bits * 1233 >> 12);  // 1233 / 4096 is about log10(2)
  return guess + 1 - (value < kPowersOfTen[guess]);
}

}  // namespace

void LineBuffer::putNumber(long long value, char separator) {
  if (end_ + kLongestNumber > kCapacity) flush();
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  // The length first, so that the digits go from the last straight into
  // place.
  size_t digits = decimalDigits(magnitude);
  size_t length = digits + (value < 0) + (separator != '\0' ? (digits - 1) / 3 : 0);
  char* first = bytes_ + end_;
  char* at = first + length;
  if (separator != '\0') {
    for (; magnitude >= 1000; magnitude /= 1000) {
      at -= 3;
      std::memcpy(at, kTriples.data() + 3 * (magnitude % 1000), 3);
      *--at = separator;
    }
  }
  for (; magnitude >= 100; magnitude /= 100) {
    at -= 2;
    std::memcpy(at, kPairs.data() + 2 * (magnitude % 100), 2);
  }
  if (magnitude >= 10) {
    at -= 2;
    std::memcpy(at, kPairs.data() + 2 * magnitude, 2);
  } else {
    *--at = static_cast<char>('0' + magnitude);
  }
  if (value < 0) *first = '-';
  end_ += length;
}

void LineBuffer::flush() {
  if (end_ == 0) return;
  file_.write(std::string_view(bytes_, end_));
  end_ = 0;
}

}  // namespace velmorix
