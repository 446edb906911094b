// Board text written into the web page and the data: what each code page
// 437 byte becomes in the output, looked up in a table made once, and a
// buffer in which an output's lines are put together before they go to the
// file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "output/numbers.h"
#include "output/text_output.h"

namespace velmorix {

// What each byte of board text is written as in one kind of output: the
// byte's code page 437 glyph (cp437Glyph) in the output's escaped form.
class GlyphTable {
 public:
  static constexpr size_t kLongest = 8;

  // The table of `escape` applied to each glyph; no result may be longer
  // than kLongest bytes.
  explicit GlyphTable(std::string (*escape)(std::string_view glyph));

  std::string_view operator[](unsigned char byte) const { return {text_[byte].data(), length_[byte]}; }
  const char* bytes(unsigned char byte) const { return text_[byte].data(); }
  size_t length(unsigned char byte) const { return length_[byte]; }
  // True when each of the 8 bytes at `text` is written as itself, as most
  // board text is, so that the 8 are copied at once.
  bool plainEight(const char* text) const {
    auto plain = [&](int i) { return plain_[static_cast<unsigned char>(text[i])]; };
    return (plain(0) & plain(1) & plain(2) & plain(3) & plain(4) & plain(5) & plain(6) & plain(7)) != 0;
  }
  // True when each of the 16 bytes at `text` is written as itself, tested
  // on all 16 at once: printable ASCII (the only bytes a glyph table can
  // leave as themselves) and none of the few the table escapes. False,
  // whatever the bytes, for a table of more such bytes than are kept.
  bool plainSixteen(const char* text) const {
    if (escapedAsciiCount_ < 0) return false;
    Bytes16 bytes;
    std::memcpy(&bytes, text, sizeof bytes);
    Mask16 escaped = (bytes - ' ') > static_cast<unsigned char>('~' - ' ');
    for (int i = 0; i < escapedAsciiCount_; ++i) escaped |= bytes == escapedAscii_[i];
    uint64_t halves[2];
    std::memcpy(halves, &escaped, sizeof halves);
    return (halves[0] | halves[1]) == 0;
  }

 private:
  using Bytes16 = unsigned char __attribute__((vector_size(16)));
  using Mask16 = signed char __attribute__((vector_size(16)));
  static constexpr int kMostEscapedAscii = 8;

  std::array<std::array<char, kLongest>, 256> text_{};
  std::array<uint8_t, 256> length_{};
  std::array<uint8_t, 256> plain_{};
  // The printable ASCII bytes the table does not leave as themselves, each
  // repeated across a vector; more than kMostEscapedAscii leaves the count
  // at -1, and each group of 16 is then taken byte by byte.
  Bytes16 escapedAscii_[kMostEscapedAscii] = {};
  int escapedAsciiCount_ = 0;
};

// Board text as an output shows it: without trailing blanks, and without
// trailing NULs, which show as blanks.
std::string_view withoutTrailingBlanks(std::string_view text);

// Pieces of one output put together in place and handed to its file a
// block at a time, when the buffer is full and at the end, so that the
// file's buffer takes a few large writes however many pieces there are.
class LineBuffer {
 public:
  explicit LineBuffer(OutputTextFile& file) : file_(file) {}
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;

  // Inline, so that a literal's length and copy are known where it is put.
  void put(std::string_view text) {
    if (end_ + text.size() > kCapacity) return putLong(text);
    std::memcpy(bytes_ + end_, text.data(), text.size());
    end_ += text.size();
  }
  // Board text through a glyph table, trailing blanks dropped.
  void putBoardText(std::string_view text, const GlyphTable& glyphs);
  // A number in decimal; with a separator, one before every third digit
  // from the last (2,419,811).
  void putNumber(long long value, char separator = '\0');
  // A double's whole value, exact however large, as putNumber puts a number.
  void putWholeValue(double whole, char separator = '\0');
  // Hands what was put to the file; the output's last step before it is
  // closed.
  void flush();

 private:
  static constexpr size_t kCapacity = 4096;
  void putLong(std::string_view text);

  OutputTextFile& file_;
  size_t end_ = 0;
  // Room for one glyph more than the capacity, so that a glyph is copied
  // as a whole word without a test of its length.
  char bytes_[kCapacity + GlyphTable::kLongest];
};

}  // namespace velmorix
