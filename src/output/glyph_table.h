// What each code page 437 byte of board text becomes in one kind of
// output (the web page's HTML, the data's JSON), looked up in a table made
// once, with the tests that let a run of plain bytes be copied whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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
// trailing NULs, which show as blanks. Inline: every text of the page and
// the data passes here.
inline std::string_view withoutTrailingBlanks(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
}

}  // namespace velmorix
