/*
 * Escapes the glyph of each of the 256 bytes once, then gathers the printable ASCII bytes that
 * plainSixteen() must reject.
 */
#include "output/glyph_table.h"

#include "base/code_page.h"

namespace velmorix {

GlyphTable::GlyphTable(std::string (*escape)(std::string_view glyph)) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string text = escape(cp437Glyph(static_cast<unsigned char>(byte)));
    // copy() writes no terminator, so the stored length alone marks an entry's end.
    length_[byte] = static_cast<uint8_t>(text.copy(text_[byte].data(), kLongest));
    plain_[byte] = text.size() == 1 && static_cast<unsigned char>(text[0]) == byte;
  }
  for (int byte = ' '; byte <= '~' && escapedAsciiCount_ >= 0; ++byte) {
    if (plain_[byte]) continue;
    if (escapedAsciiCount_ == kMostEscapedAscii) {
      // A ninth escaped byte has no slot left; -1 makes plainSixteen() answer false for any text.
      escapedAsciiCount_ = -1;
      break;
    }
    Bytes16 repeated;
    std::memset(&repeated, byte, sizeof repeated);
    escapedAscii_[escapedAsciiCount_++] = repeated;
  }
}

}  // namespace velmorix
